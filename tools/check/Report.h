#pragma once

// The check tool's findings container: each finding one line of the report,
// with what it does to the game's start and the player's one fix
// (Verdict.h). The checks that fill it are units of their own (GameCheck,
// ExtenderCheck, PluginCheck, LibraryCheck, ConfigCheck, StopLine); what one
// of them finds that a later one needs is a value it returns (PluginStart.h),
// never a field of the report. Platform-free.

#include "Verdict.h"

#include <string>
#include <utility>
#include <vector>

namespace check {

struct Report {
    std::vector<Finding> findings;

    void add(std::string line) { findings.push_back({std::move(line)}); }
    void add(Finding finding) { findings.push_back(std::move(finding)); }
};

} // namespace check
