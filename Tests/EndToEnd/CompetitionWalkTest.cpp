// A competition from start to finish as a meet director runs it, through the program's windows:
// a catalogue of pilots, gliders and turnpoints; a competition that takes its pilots from it;
// turnpoints typed in degrees, minutes and seconds and in UTM; a race, a free and a directly
// scored task; results through the result forms and a GPS evaluation program; scoring, reports
// as PDF and HTML checked against the file; pilots copied into a second file, the database
// through XML into new files, a waypoint file imported; the formula changed; the file closed
// with compaction and opened again from the recent-file list.
#include "CompetitionWalk.h"

namespace EndToEnd {
namespace {

TEST_F(CompetitionWalk, ACompetitionFromStartToFinish)
{
    ASSERT_NO_FATAL_FAILURE(SetOptions());
    ASSERT_NO_FATAL_FAILURE(MakeCatalog());
    ASSERT_NO_FATAL_FAILURE(FillCatalog());
    ASSERT_NO_FATAL_FAILURE(MakeCompetition());
    ASSERT_NO_FATAL_FAILURE(EnterTurnpoints());
    ASSERT_NO_FATAL_FAILURE(TakePilotsFromCatalog());
    ASSERT_NO_FATAL_FAILURE(EnterTasks());
    ASSERT_NO_FATAL_FAILURE(EnterResults());
    ASSERT_NO_FATAL_FAILURE(ScoreAndReport());
    ASSERT_NO_FATAL_FAILURE(CopyPilotsIntoSecondFile());
    ASSERT_NO_FATAL_FAILURE(ExportAndImportXml());
    ASSERT_NO_FATAL_FAILURE(ImportWaypoints());
    ASSERT_NO_FATAL_FAILURE(ChangeFormulas());
    ASSERT_NO_FATAL_FAILURE(CloseCompactedAndReopen());
}

} // namespace
} // namespace EndToEnd
