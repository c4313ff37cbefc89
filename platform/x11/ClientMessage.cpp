/*
 * Fills in a format 32 client message and leaves sending to the caller; the fields not set here,
 * such as the display, stay zero.
 */
#include "platform/x11/ClientMessage.h"

namespace cpn::x11 {

XClientMessageEvent clientMessage(Window from, Window to, Atom type, const std::array<long, 4>& rest)
{
    XClientMessageEvent message{};
    message.type = ClientMessage;
    message.window = to;
    message.message_type = type;
    message.format = 32;
    message.data.l[0] = long(from);
    for (std::size_t i = 0; i < rest.size(); ++i)
        message.data.l[i + 1] = rest[i];
    return message;
}

} // namespace cpn::x11
