// The simulator's two readers on any text: the first byte picks which. A policy file (TOML) must be
// read or refused with a runtime_error naming it; a report (JSON) likewise, and a report read must
// write out, read again and write out the very same document (a merge reads the shards' reports
// back), and give its summary table.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Platform/Json.h"
#include "Sim/SimPolicy.h"
#include "Sim/SimReport.h"

namespace {

[[noreturn]] void Fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "sim_files: %s\n%s\n", what, detail.c_str());
    std::abort();
}

void ReadPolicy(std::string_view text) {
    try {
        const sim::Policy policy = sim::PolicyFromToml(text, "fuzz.toml");
        (void)policy.ToJson().dump();
    } catch (const std::runtime_error&) {
    }
}

void ReadReport(std::string_view text) {
    platform::Json json;
    try {
        json = platform::ParseJson(text);
    } catch (const std::exception&) {
        return;
    }
    sim::Report report;
    try {
        report = sim::ReportFromJson(json, "fuzz.json");
    } catch (const std::runtime_error&) {
        return;
    }
    const std::string first = sim::ReportToJson(report).dump();
    std::string second;
    try {
        second = sim::ReportToJson(sim::ReportFromJson(platform::ParseJson(first), "written.json")).dump();
    } catch (const std::runtime_error& e) {
        Fault("a report written out does not read back", e.what());
    }
    if (first != second) Fault("a report read back writes out otherwise", first + "\n---\n" + second);
    (void)sim::SummaryTable(report);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0)
        ReadPolicy(text);
    else
        ReadReport(text);
    return 0;
}
