/*
 * Writes a pattern's text on the first call only; an empty result then answers every index,
 * another just its own.
 */
#include "model/HistoryPattern.h"

#include "model/ProjectTextWriter.h"

namespace cpn {

const std::string* HistoryPattern::keptTextAt(int index) const
{
    if (mTextIndex == kNotWritten) {
        mText = projectPatternText(index, *this);
        mTextIndex = mText.empty() ? kEveryIndex : index;
    }
    return mTextIndex == index || mTextIndex == kEveryIndex ? &mText : nullptr;
}

} // namespace cpn
