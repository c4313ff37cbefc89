#pragma once

namespace cpn {

// Items of a lane row. Hit tests try them in this order and button ids derive from it.
enum class LaneItem : int {
    Name,
    Note,
    Learn,
    Clear,
    Copy,
    Paste,
    Random,
    Shift,
    Speed,
    Direction,
    Mute,
    Solo,
    Length,
};
inline constexpr int kLaneItemCount = 13;

// Items of the bar, the kit and transport rows and the footer; button ids derive from this order.
enum class PatternItem : int {
    Previous,
    Next,
    Name,
    Copy,
    Paste,
    Clear,
    KitName,
    ClearKit,
    OpenKit,
    SaveKit,
    Drag,
    Options,
    Play,
    Record,
    Manual,
};
inline constexpr int kPatternItemCount = 15;

// The items a point can hit, in the order hit tests try them: the kit name is only shown, never hit.
inline constexpr PatternItem kHitPatternItems[] = {
    PatternItem::Previous,
    PatternItem::Next,
    PatternItem::Name,
    PatternItem::Copy,
    PatternItem::Paste,
    PatternItem::Clear,
    PatternItem::ClearKit,
    PatternItem::OpenKit,
    PatternItem::SaveKit,
    PatternItem::Drag,
    PatternItem::Options,
    PatternItem::Play,
    PatternItem::Record,
    PatternItem::Manual,
};

static_assert(int(LaneItem::Length) + 1 == kLaneItemCount);
static_assert(int(PatternItem::Manual) + 1 == kPatternItemCount);

// Ids that name a pressable button for the pressed look; they follow the item order above.
constexpr int patternItemButtonId(PatternItem item)
{
    return 1000 + int(item);
}

constexpr int laneItemButtonId(int lane, LaneItem item)
{
    return 2000 + kLaneItemCount * lane + int(item);
}

constexpr int pageButtonId(int page)
{
    return 3000 + page;
}

constexpr int optionButtonId(int option)
{
    return 4000 + option;
}

inline constexpr int kRemoveLaneButton = 3100;
inline constexpr int kAddLaneButton = 3101;
inline constexpr int kNextPatternButton = 3200;
inline constexpr int kMaxLengthButton = 3201;

} // namespace cpn
