#pragma once

#include <string_view>
#include <vector>

namespace cpn {

// A history text in exactly the layout saveHistory writes, cut into the pieces a reader can take one by one:
// the "current" and "next" digits, and for each entry its "n" digits, the head of its project text (every
// member before the patterns, up to the opening of the pattern list) and the text of each pattern in the list.
// Cutting follows brackets and strings only and validates nothing: each piece is still to be read as JSON.
struct HistoryTextPieces {
    struct Entry {
        std::string_view id;
        std::string_view projectHead;
        std::vector<std::string_view> patterns;
    };

    std::string_view current;
    std::string_view next;
    std::vector<Entry> entries;
};

// False for a text in any other layout (white space between the pieces, other members, another order, the
// pattern list not the last member of a project, nesting deeper than a written text has), which is then to
// be read whole.
bool cutHistoryText(std::string_view text, HistoryTextPieces& pieces);

} // namespace cpn
