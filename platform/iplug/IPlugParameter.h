#pragma once

#include "platform/wdl/wdlstring.h"

#include <atomic>
#include <string>

namespace iplug {

// One plug-in parameter: a linear range with a step. Every value stored or derived from a
// normalised one is rounded to the step and clamped to the range, so that an integer survives
// the trip through the host's normalised value; a value that is not finite becomes the default.
// The value is one atomic 64-bit word, written by the audio thread and read by the others.
class IParam {
public:
    enum EParamType { kTypeNone, kTypeBool, kTypeInt };

    void InitBool(const char* name, bool defaultValue, const char* label = "", const char* offText = "off",
                  const char* onText = "on");
    void InitInt(const char* name, int defaultValue, int minValue, int maxValue, const char* label = "");

    void Set(double value) { mValue.store(Constrain(value)); }
    void SetNormalized(double normalized) { Set(FromNormalized(normalized)); }
    double Value() const { return mValue.load(); }
    bool Bool() const { return Value() >= 0.5; }
    int Int() const { return static_cast<int>(Value()); }
    double GetNormalized() const { return ToNormalized(Value()); }

    double Constrain(double value) const;
    double ToNormalized(double value) const;
    double FromNormalized(double normalized) const;

    EParamType Type() const { return mType; }
    const char* GetName() const { return mName.c_str(); }
    const char* GetLabel() const { return mLabel.c_str(); }
    double GetDefault() const { return mDefault; }
    double GetMin() const { return mMin; }
    double GetMax() const { return mMax; }
    int GetStepCount() const;

    // The value as the host shows it ("33", "on"), without the unit label.
    void GetDisplay(double value, bool normalized, WDL_String& display) const;
    // Reads a shown value back (a number, or the on/off text); false when it is neither.
    bool ParseDisplay(const char* text, double& value) const;

private:
    void init(EParamType type, const char* name, double defaultValue, double minValue, double maxValue,
              const char* label);

    EParamType mType = kTypeNone;
    std::string mName;
    std::string mLabel;
    std::string mOffText;
    std::string mOnText;
    double mMin = 0.0;
    double mMax = 1.0;
    double mStep = 1.0;
    double mDefault = 0.0;
    std::atomic<double> mValue{0.0};

    static_assert(std::atomic<double>::is_always_lock_free);
};

} // namespace iplug
