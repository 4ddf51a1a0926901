// The user settings, kept in Vexal.ini in the folder given to setPath ("VXClasses.CSettings").
// Every member reads or writes one key at the moment it is called; nothing is cached, so what one
// instance writes is what every other instance reads next. A missing file, section or key gives
// the key's default. Texts are read through a buffer of 256 characters (4096 for form states and
// the GPS program's path); numbers are stored as decimal text and read as the leading number of
// the text rounded half to even, a number beyond 32 bits giving the key's default; flags are
// stored as "1" and "0" and read as true only for exactly "1".
//
// A write that the file system refuses raises error 75 instead of passing unnoticed, unless the
// program has said where such a failure is told instead (setWriteFailureReport).
#pragma once

#include "SettingsControls.h"

#include <Com/Object.h>

#include <QString>

#include <cstdint>
#include <functional>

class CSettings : public virtual Com::IObject {
public:
    // The folder, not the file: the file is the folder, "/" and "Vexal.ini". Set first.
    void setPath(const QString& folder);

    void SaveMRU(int16_t intIndex, const QString& strValue);
    QString GetMRU(int16_t intIndex) const;
    // The file of the competition window last in front, kept while it is open, since the recent
    // files hold only closed ones; empty for none.
    void SaveFileInFront(const QString& strPath);
    QString GetFileInFront() const;
    // The combo box's ListIndex, when one is given, and every column's width.
    void SaveGridSettings(const IGridControl& grd, const IComboBoxControl* cbo = nullptr);
    void GetGridSettings(IGridControl& grd, IComboBoxControl* cbo = nullptr) const;
    // The sort text and the width of every column header; reading hides the first column
    // (width 0) whatever is stored for it, and returns the sort text through strSort.
    void SaveListViewSettings(const IListViewControl& lvw, const QString& strSort = QString());
    void GetListViewSettings(IListViewControl& lvw, QString* strSort = nullptr) const;
    void SaveLanguage(const QString& strValue);
    QString GetLanguage() const;
    void SaveShowForm(const QString& strForm, int32_t lValue);
    int32_t GetShowForm(const QString& strForm) const;
    void SetFirstStart(bool b);
    bool GetFirstStart() const;
    void SetDefaultLatitude(int32_t l);
    int32_t GetDefaultLatitude() const;
    void SetDefaultLongitude(int32_t l);
    int32_t GetDefaultLongitude() const;
    void SetWGS84InputFormat(int32_t l);
    int32_t GetWGS84InputFormat() const;
    void SetUTMUnit(int32_t l);
    int32_t GetUTMUnit() const;
    void SetDistanceUnit(int32_t l);
    int32_t GetDistanceUnit() const;
    // Whether distances are shown in miles: the one question every window, list and export asks.
    bool DistanceInMiles() const;
    void SetAltitudeUnit(int32_t l);
    int32_t GetAltitudeUnit() const;
    void SetDefaultGeoDate(const QString& str);
    QString GetDefaultGeoDate() const;
    void SetDefaultMapZone(const QString& str);
    QString GetDefaultMapZone() const;
    void SetDefaultPositionTypeAddTurnpoint(int32_t l);
    int32_t GetDefaultPositionTypeAddTurnpoint() const;
    void SaveCompressDBOnClose(bool b);
    bool GetCompressDBOnClose() const;
    void SaveResultsPositionType(int32_t pk, const QString& strValue);
    QString GetResultsPositionType(int32_t pk) const;
    void SetSplitterLeft(int32_t l);
    int32_t GetSplitterLeft() const;
    void SetDigitsLongitude(int32_t l);
    int32_t GetDigitsLongitude() const;
    // The default is the data folder of the folder given to setPath.
    void SaveImportSourceDir(const QString& strValue);
    QString GetImportSourceDir() const;
    void SaveFormState(const QString& strFormName, const QString& strValue);
    QString GetFormState(const QString& strFormName) const;
    void SetUseDefaultViewer(bool b);
    bool GetUseDefaultViewer() const;
    void SaveGPSPath(const QString& strValue);
    QString GetGPSPath() const;
    void SetGPSTimeout(int32_t l);
    int32_t GetGPSTimeout() const;

    // Where the program tells that a settings file cannot be written (a full disk, a path that
    // is no regular file), for every instance of the process. The first failure is told; later
    // ones of the same file are not until one of its writes succeeds again, so closing every
    // window of a session on a full disk brings one warning, and the steps after the write go
    // on. Without a report, a failed write raises error 75.
    using WriteFailureReport = std::function<void(const QString& file, const QString& why)>;
    static void setWriteFailureReport(WriteFailureReport report);

private:
    QString ReadText(const QString& section, const QString& key, const QString& defaultValue, int size = 256) const;
    int32_t ReadNumber(const QString& section, const QString& key, int32_t defaultValue) const;
    // A number that picks an entry of a list or a unit: outside low to high it is the default,
    // as a missing key, since the windows index their lists with it.
    int32_t ReadNumber(const QString& section, const QString& key, int32_t defaultValue, int32_t low,
                       int32_t high) const;
    double ReadWidth(const QString& section, const QString& key) const;
    bool ReadFlag(const QString& section, const QString& key) const;
    void WriteText(const QString& section, const QString& key, const QString& value);
    void WriteNumber(const QString& section, const QString& key, int32_t value);
    void WriteFlag(const QString& section, const QString& key, bool value);

    QString m_folder;
    QString m_file; // empty until setPath: reads give defaults, writes fail
};
