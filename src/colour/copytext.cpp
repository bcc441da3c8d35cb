/*
 * Joins the captions with a '-' between each two and none at either end: "0C", "FF", "00" gives
 * "0C-FF-00".
 */
#include "copytext.h"

namespace tinctor {

std::string copyText(std::initializer_list<std::string_view> captions)
{
    std::string text;
    bool first = true;
    for (std::string_view caption : captions) {
        if (!first)
            text += '-';
        text += caption;
        first = false;
    }
    return text;
}

} // namespace tinctor
