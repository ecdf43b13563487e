/*
 * Named ids passed to Localization::GetString in place of raw numbers; each value has to agree
 * with its entry in the locale tables.
 */
#pragma once
// Text ids of the settings and service windows in the locale tables.

namespace service_texts {

inline constexpr int SOUND = 3220;
inline constexpr int MUSIC = 3221;
inline constexpr int VIBRATION = 3222;
inline constexpr int LEADERBOARD = 3223;
inline constexpr int YOU = 3224;
inline constexpr int NO_SCORES_YET = 3225;
inline constexpr int SHARE_TITLE = 3226;
inline constexpr int COPY_LINK = 3227;
inline constexpr int ACHIEVEMENT_UNLOCKED = 3228;
inline constexpr int THANK_YOU = 3229;
inline constexpr int CRASH_REPORTED = 3230;
inline constexpr int NOT_SIGNED_IN = 3231;
inline constexpr int RATE_US = 3232;
// The achievement toast passes one value with this id and with the next two, to be placed in the
// text.
inline constexpr int REACH_LEVEL = 3233;
inline constexpr int BEST_SCORE_OF = 3234;
inline constexpr int OWN_CARS = 3235;
inline constexpr int SUBMIT = 3236;
inline constexpr int LATER = 3237;

}  // namespace service_texts
