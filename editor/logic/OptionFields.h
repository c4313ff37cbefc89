#pragma once

namespace cpn {

// One field of the options panel. Ids 0 to 10 are the panel's; 100 to 103 (lane length, lane note, the
// pattern's max length and next pattern) use the same value machinery but have no row here.
struct OptionField {
    int id;
    bool numeric;   // dragged, scrolled or typed rather than clicked through
    bool setting;   // a user setting rather than a project field
    bool reaperOnly;
    const char* label; // null: the field shares the label before it
    const char* help;
};

inline constexpr int kOptionFieldCount = 11;

// Row i of the table, for i 0 to 10 only; any other i stops the program.
const OptionField& optionFieldInfo(int i);

// Whether an option is a user setting; defined for every id.
bool settingField(int id);

} // namespace cpn
