#include "model/HistoryPattern.h"

#include "model/ProjectTextWriter.h"

namespace cpn {

const std::string& HistoryPattern::textAt(int index) const
{
    if (mTextIndex != index && mTextIndex != kEveryIndex) {
        mText = projectPatternText(index, *this);
        mTextIndex = mText.empty() ? kEveryIndex : index;
    }
    return mText;
}

} // namespace cpn
