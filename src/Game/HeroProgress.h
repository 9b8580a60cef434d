#pragma once
// What the hero has earned but not yet taken: the attribute points waiting to be spent or claimed.
// A level-up grants no point by itself; the character screen's reset hands back 5 per level above
// the first and undoes every point spent, so the points a reset would add on top of the spent ones
// are waiting too. The main screen's badge and the run result both read this one count.

namespace GlobalClass {

// The points the hero could spend now or after a reset, beyond those already in the attributes:
// the larger of the unspent points and (5 × level − 5) less the points spent.
int AttributePointsWaiting();

}  // namespace GlobalClass
