#pragma once
// `--html OUT.html`: a simulator report as one self-contained page (no scripts, no style sheets or
// fonts from elsewhere, the charts inline as SVG) that any browser opens from the disk.
#include <string>

namespace sim {

struct Report;

std::string ReportHtml(const Report& report);

}  // namespace sim
