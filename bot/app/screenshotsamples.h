#pragma once
// Sample content for the screenshot run: a few users, rooms, groups and group change rules, so the
// grids and the user window are drawn with data. Only ever put into a database this run created.

namespace mervok::engine {
class Engine;
}
namespace mervok::groups {
class GroupService;
}
namespace mervok::polls {
class PollService;
}
namespace mervok::moderation {
class ModerationService;
}

namespace mervok::app {

class ScreenshotSamples
{
public:
    static void fill(engine::Engine &engine, groups::GroupService *groups,
                     moderation::ModerationService *moderation = nullptr);
    // Two polls, one with votes and one switched off.
    static void fillPolls(polls::PollService &polls);
};

} // namespace mervok::app
