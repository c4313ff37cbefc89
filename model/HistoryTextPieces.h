#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace cpn {

// A history text in exactly the layout saveHistory writes, cut into the pieces a reader can take one by one as
// the text arrives: the head with the "current" and "next" digits, then each entry of the edits list with its
// "n" digits, the head of its project text (every member before the patterns, up to the opening of the pattern
// list) and the text of each pattern in the list. Cutting follows brackets and strings only and validates
// nothing: each piece is still to be read as JSON.
struct HistoryTextHead {
    std::string_view current;
    std::string_view next;
    size_t size = 0; // up to the opening of the edits list
};

struct HistoryTextEntry {
    std::string_view id;
    std::string_view projectHead;
    std::vector<std::string_view> patterns;
    size_t size = 0;   // with the comma or the closing of the list and text after it
    bool last = false; // closes the list and the text, which must end there
};

// False for a text that does not start with a head (or an entry) in this layout: white space between the
// pieces, other members, another order, the pattern list not the last member of a project, nesting deeper than
// a written text has; or a text that ends before the piece does, which more of the text may complete.
bool cutHistoryHead(std::string_view text, HistoryTextHead& head);
bool cutHistoryEntry(std::string_view text, HistoryTextEntry& entry);

} // namespace cpn
