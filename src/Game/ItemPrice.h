#pragma once
// The price every base catalog row carries, by the row's level (a potion's item level, a piece of
// equipment's required level). Item generation starts from this price.

// 1.1^level × 10·level in double precision, cut toward zero: level 1 gives 11, level 20 gives 1345.
int BaseItemPrice(int level);
