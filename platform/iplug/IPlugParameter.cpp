/*
 * Sets up a parameter's range and converts between plain values, the host's 0..1 values and shown
 * text. The conversions meet in Constrain, which applies the step and the range, so a value gives
 * the same result whichever way it arrives. Initialisation writes plain fields without a lock and
 * belongs before other threads use the parameter.
 */
#include "platform/iplug/IPlugParameter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace iplug {

void IParam::init(EParamType type, const char* name, double defaultValue, double minValue, double maxValue,
                  const char* label)
{
    mType = type;
    mName = name;
    mLabel = label;
    mMin = minValue;
    // A maximum below the minimum is raised to it, since std::clamp needs ordered bounds.
    mMax = std::max(minValue, maxValue);
    mStep = 1.0;
    mDefault = std::clamp(defaultValue, mMin, mMax);
    mValue.store(mDefault);
}

void IParam::InitBool(const char* name, bool defaultValue, const char* label, const char* offText,
                      const char* onText)
{
    init(kTypeBool, name, defaultValue ? 1.0 : 0.0, 0.0, 1.0, label);
    mOffText = offText;
    mOnText = onText;
}

void IParam::InitInt(const char* name, int defaultValue, int minValue, int maxValue, const char* label)
{
    init(kTypeInt, name, defaultValue, minValue, maxValue, label);
}

double IParam::Constrain(double value) const
{
    if (!std::isfinite(value))
        return mDefault;
    // Steps are counted from the minimum, not from zero: with a minimum of 10 and a step of 1,
    // 12.6 becomes 13.
    const double stepped = mMin + std::round((value - mMin) / mStep) * mStep;
    return std::clamp(stepped, mMin, mMax);
}

double IParam::ToNormalized(double value) const
{
    // An empty range would divide by zero.
    if (mMax <= mMin)
        return 0.0;
    return (Constrain(value) - mMin) / (mMax - mMin);
}

double IParam::FromNormalized(double normalized) const
{
    if (!std::isfinite(normalized))
        return mDefault;
    // In a range of 0..127, 0.26 gives 33.02 and is stored as 33.
    return Constrain(mMin + std::clamp(normalized, 0.0, 1.0) * (mMax - mMin));
}

int IParam::GetStepCount() const
{
    // Counts the steps between values, one fewer than the values: 0..127 has 127, and a switch has
    // 1.
    return static_cast<int>(std::lround((mMax - mMin) / mStep));
}

void IParam::GetDisplay(double value, bool normalized, WDL_String& display) const
{
    const double plain = normalized ? FromNormalized(value) : Constrain(value);
    if (mType == kTypeBool) {
        display.Set(plain >= 0.5 ? mOnText.c_str() : mOffText.c_str());
        return;
    }
    char text[32];
    // std::to_chars writes no terminator, so one byte is kept back for it.
    const auto end = std::to_chars(text, text + sizeof text - 1, static_cast<long long>(plain)).ptr;
    *end = '\0';
    display.Set(text);
}

bool IParam::ParseDisplay(const char* text, double& value) const
{
    // The on and off texts must match exactly, case included; other text is tried as a number,
    // even for a switch.
    if (mType == kTypeBool && (mOnText == text || mOffText == text)) {
        value = mOnText == text ? 1.0 : 0.0;
        return true;
    }
    const char* end = text + std::strlen(text);
    double parsed = 0.0;
    const auto result = std::from_chars(text, end, parsed);
    // Text after the number is ignored, so "33 %" reads as 33.
    if (result.ec != std::errc() || result.ptr == text)
        return false;
    value = Constrain(parsed);
    return true;
}

} // namespace iplug
