// Which members count for their team when a team is scored over the competition: the rule the
// team run sums by and the team lists and their exports mark by, so that the member a list shows
// in square brackets is never one whose total went into the team's score.
#pragma once

#include <QSet>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace modTools {

// A team member as the rule sees him: his pilot key and his competition score (0 for none).
struct TeamMember {
    int32_t pilot = 0;
    double score = 0;
};

// The members who count, best first: the best teamSize by competition score, equal scores in the
// order of their pilot keys, so that a tie at the cut counts the same pilot on every run and every
// list; every member when teamSize is 0 or less.
inline std::vector<TeamMember> CountingMembers(std::vector<TeamMember> members, int32_t teamSize)
{
    std::stable_sort(members.begin(), members.end(), [](const TeamMember& a, const TeamMember& b) {
        return a.score != b.score ? a.score > b.score : a.pilot < b.pilot;
    });
    if (teamSize > 0 && members.size() > static_cast<size_t>(teamSize))
        members.resize(static_cast<size_t>(teamSize));
    return members;
}

// The pilot keys of CountingMembers, for a list that marks the others.
inline QSet<int32_t> CountingPilots(const std::vector<TeamMember>& members, int32_t teamSize)
{
    QSet<int32_t> pilots;
    for (const TeamMember& member : CountingMembers(members, teamSize))
        pilots.insert(member.pilot);
    return pilots;
}

} // namespace modTools
