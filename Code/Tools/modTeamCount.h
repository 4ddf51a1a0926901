// Which members count for their team: the rule the team runs sum by and the team lists and their
// exports mark by, so that the member a list shows in square brackets is never one whose score went
// into the team's score.
//
// Of members equal in score at the cut the better placed one counts: the team placing breaks equal
// team scores by the counting members' places, so counting the other would let the order in which
// the pilots were entered decide which team stands first. Only where the places are equal too does
// the pilot key decide; the team's score and place sum are then the same whichever of them counts,
// and the lists say that the one entered first was taken.
#pragma once

#include <QSet>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace modTools {

// A team member as the rule sees him: his pilot key, his score (0 for none) and his place, over the
// competition his competition place, in a task his task place (0 or less, or none: no place).
struct TeamMember {
    int32_t pilot = 0;
    double score = 0;
    int64_t place = 0;
};

// Whether a stands before b: the higher score, then a place before none, the better place, and
// last the smaller pilot key, so that every run and every list takes the same member.
inline bool CountsBefore(const TeamMember& a, const TeamMember& b)
{
    if (a.score != b.score)
        return a.score > b.score;
    const bool aPlaced = a.place > 0;
    const bool bPlaced = b.place > 0;
    if (aPlaced != bPlaced)
        return aPlaced;
    if (aPlaced && a.place != b.place)
        return a.place < b.place;
    return a.pilot < b.pilot;
}

// Equal in score and place: only the pilot key tells them apart.
inline bool TiedByEntry(const TeamMember& a, const TeamMember& b)
{
    return a.score == b.score && (a.place > 0 ? a.place == b.place : b.place <= 0);
}

// The members who count, best first: the best teamSize by CountsBefore; every member when teamSize
// is 0 or less.
inline std::vector<TeamMember> CountingMembers(std::vector<TeamMember> members, int32_t teamSize)
{
    std::stable_sort(members.begin(), members.end(), CountsBefore);
    if (teamSize > 0 && members.size() > static_cast<size_t>(teamSize))
        members.resize(static_cast<size_t>(teamSize));
    return members;
}

// The pilot keys of a team's cut, for a list that marks the members who did not count.
struct TeamCut {
    QSet<int32_t> counting;
    // Of those who did not count, the ones equal in score and place to the last who did: the
    // pilot key left them out.
    QSet<int32_t> cutByEntry;
};

inline TeamCut CutTeam(const std::vector<TeamMember>& members, int32_t teamSize)
{
    TeamCut cut;
    const std::vector<TeamMember> counting = CountingMembers(members, teamSize);
    for (const TeamMember& member : counting)
        cut.counting.insert(member.pilot);
    if (counting.empty() || counting.size() == members.size())
        return cut;
    for (const TeamMember& member : members)
        if (!cut.counting.contains(member.pilot) && TiedByEntry(member, counting.back()))
            cut.cutByEntry.insert(member.pilot);
    return cut;
}

// Task by task the team run stores a result that did not count with its score and its place
// negated. Whether such a result was left out by the pilot key alone: a result of the same team
// that counted in the task has its score and place. counted holds the team's results of the task
// that counted, as stored.
inline bool TaskResultCutByEntry(double storedScore, int64_t storedPlace, const std::vector<TeamMember>& counted)
{
    const TeamMember uncounted{0, storedScore == 0 ? 0.0 : -storedScore, -storedPlace};
    return std::any_of(counted.begin(), counted.end(),
                       [&](const TeamMember& member) { return TiedByEntry(uncounted, member); });
}

// The mark a list sets after the bracketed score of a member the pilot key left out; the lists'
// legends explain it.
inline QString CutByEntryMark()
{
    return QStringLiteral("*");
}

} // namespace modTools
