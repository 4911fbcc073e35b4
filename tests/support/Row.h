#pragma once

// A table row's own position in the test source, for as long as the row is
// checked: gtest prints that file and line, and the note if there is one,
// under every failure inside, so a failing row points at itself rather than
// at the loop or helper that checks it.
//
//   void expect_short(std::string_view path, std::string_view expected,
//                     std::source_location where = std::source_location::current()) {
//       const Row row(where, "path ", path);
//       ...
//   }

#include <gtest/gtest.h>
#include <source_location>

class Row {
public:
    /// `note` is any number of things gtest can print, written one after the other.
    template <typename... Note>
    explicit Row(std::source_location where, const Note&... note)
        : trace_(where.file_name(), static_cast<int>(where.line()),
                 (testing::Message() << ... << note).GetString()) {}

private:
    testing::ScopedTrace trace_;
};
