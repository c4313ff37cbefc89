/*
 * Asks the X server for all the names in one request and spreads the answers over the struct's
 * fields. Names and fields are matched by position alone, so a new atom needs an entry at the same
 * place in both lists.
 */
#include "platform/x11/Atoms.h"

#include <array>

namespace cpn::x11 {

Atoms::Atoms(Display* display)
{
    std::array<const char*, 18> names{
        "CLIPBOARD",     "UTF8_STRING", "text/plain;charset=utf-8", "TARGETS",      "INCR",
        "CPN_TRANSFER",  "_XEMBED_INFO", "XdndAware",               "XdndProxy",    "XdndSelection",
        "XdndEnter",     "XdndPosition", "XdndStatus",              "XdndLeave",    "XdndDrop",
        "XdndFinished",  "XdndActionCopy", "text/uri-list",
    };
    std::array<Atom, names.size()> atoms{};
    // False lets the server create a name that no client has used yet, instead of answering None.
    XInternAtoms(display, const_cast<char**>(names.data()), int(names.size()), False, atoms.data());
    Atom* fields[] = {&clipboard,   &utf8String,   &textPlainUtf8, &targets,        &incr,      &transferProperty,
                      &xembedInfo,  &xdndAware,    &xdndProxy,     &xdndSelection,  &xdndEnter, &xdndPosition,
                      &xdndStatus,  &xdndLeave,    &xdndDrop,      &xdndFinished,   &xdndActionCopy, &uriList};
    // Catches a missing entry, not two in the wrong order.
    static_assert(std::size(fields) == names.size());
    for (size_t i = 0; i < names.size(); ++i)
        *fields[i] = atoms[i];
}

} // namespace cpn::x11
