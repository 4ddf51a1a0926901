// Which members count for their team at the cut, as the team runs, the team lists and their exports
// all take it: the better score, at equal scores the better place, and the pilot key only where
// the places are equal too, which the lists then mark.
#include "modTeamCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using modTools::TeamMember;

struct Case {
    const char* what;
    std::vector<TeamMember> members; // pilot, score, place
    int32_t teamSize;
    std::vector<int32_t> counting;   // best first
    std::vector<int32_t> cutByEntry; // in any order
};

std::vector<int32_t> Sorted(const QSet<int32_t>& keys)
{
    std::vector<int32_t> sorted(keys.begin(), keys.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

TEST(TeamCount, TheBetterScoreThenTheBetterPlaceThenThePilotKeyCounts)
{
    const Case cases[] = {
        {"scores alone decide", {{1, 300, 3}, {2, 500, 1}, {3, 400, 2}}, 2, {2, 3}, {}},
        {"every member when the size is 0", {{1, 300, 3}, {2, 500, 1}}, 0, {2, 1}, {}},
        {"every member when the size is negative", {{1, 300, 3}, {2, 500, 1}}, -2, {2, 1}, {}},
        {"fewer members than the size", {{1, 300, 3}}, 2, {1}, {}},
        // The tie the team placing breaks by place: the member entered later but placed better.
        {"equal scores, the better place counts", {{1, 900, 1}, {2, 400, 7}, {3, 400, 5}}, 2, {1, 3}, {}},
        {"equal scores and places, the smaller key counts and the other is marked",
         {{1, 900, 1}, {7, 400, 4}, {3, 400, 4}}, 2, {1, 3}, {7}},
        {"a place before none", {{1, 900, 1}, {2, 0, 0}, {3, 0, 9}}, 2, {1, 3}, {}},
        {"neither placed: the key, marked", {{1, 900, 1}, {4, 0, 0}, {3, 0, -2}}, 2, {1, 3}, {4}},
        {"two left out by the key", {{5, 400, 2}, {6, 400, 2}, {4, 400, 2}}, 1, {4}, {5, 6}},
        {"a member left out by score is not marked", {{1, 500, 1}, {2, 400, 2}, {3, 300, 2}}, 2, {1, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> counting;
        for (const TeamMember& member : modTools::CountingMembers(c.members, c.teamSize))
            counting.push_back(member.pilot);
        EXPECT_EQ(counting, c.counting);
        const modTools::TeamCut cut = modTools::CutTeam(c.members, c.teamSize);
        std::vector<int32_t> expectedCounting = c.counting;
        std::sort(expectedCounting.begin(), expectedCounting.end());
        EXPECT_EQ(Sorted(cut.counting), expectedCounting);
        std::vector<int32_t> expectedMarked = c.cutByEntry;
        std::sort(expectedMarked.begin(), expectedMarked.end());
        EXPECT_EQ(Sorted(cut.cutByEntry), expectedMarked);
    }
}

// The order the members come in changes nothing: the rule, not the file, decides.
TEST(TeamCount, TheOrderOfTheMembersChangesNothing)
{
    std::vector<TeamMember> members{{9, 400, 4}, {3, 400, 4}, {5, 400, 2}, {1, 700, 1}};
    const std::vector<TeamMember> first = modTools::CountingMembers(members, 3);
    std::sort(members.begin(), members.end(), [](const TeamMember& a, const TeamMember& b) { return a.pilot < b.pilot; });
    do {
        const std::vector<TeamMember> counted = modTools::CountingMembers(members, 3);
        ASSERT_EQ(counted.size(), first.size());
        for (size_t i = 0; i < counted.size(); ++i)
            EXPECT_EQ(counted[i].pilot, first[i].pilot);
        EXPECT_EQ(Sorted(modTools::CutTeam(members, 3).cutByEntry), std::vector<int32_t>{9});
    } while (std::next_permutation(members.begin(), members.end(),
                                   [](const TeamMember& a, const TeamMember& b) { return a.pilot < b.pilot; }));
}

} // namespace
