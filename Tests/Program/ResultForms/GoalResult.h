// A pilot in goal of a course of three turnpoints (0 the start, 2 the goal), and what the result
// form offers for that course: the record and the offer every GPS output is checked against.
#pragma once

#include <GpsOutputRules.h>

#include <CDataObject.h>
#include <CDatabase.h>

inline VXDatabase::CDataObjectPtr GoalResult(VXDatabase::CDatabase& db)
{
    VXDatabase::CDataObjectPtr record = db.CreateDataObject(QStringLiteral("doResult"));
    record->Fields(QStringLiteral("resStatus"))->setValue(Automation::Variant(QStringLiteral("GOAL")));
    record->Fields(QStringLiteral("resTurnpointsReached"))->setValue(Automation::Variant(2));
    record->Fields(QStringLiteral("resPenaltyType"))->setValue(Automation::Variant(0));
    return record;
}

inline GpsOutputRules::Offer GoalCourseOffer()
{
    GpsOutputRules::Offer offer;
    offer.task.turnpoints = {0, 1, 2};
    offer.task.positionTypes = {QStringLiteral("GEO"), QStringLiteral("UTM"), QStringLiteral("ABS"), QStringLiteral("CIR")};
    offer.datums = {1, 2};
    return offer;
}
