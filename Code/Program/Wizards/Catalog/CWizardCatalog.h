// The catalogue wizard: three pages that set up a new catalogue file (its header, the address of
// its maintainer, the file name) in a scratch copy of the template, which becomes the new file
// on Finish and is deleted on Cancel. The pages follow the page protocol of the competition
// wizard: each sets State before it closes, and Run shows the current page until State is
// Cancel or Finish.
//
// A failure while the file is built ends Run with the error after the scratch file has been
// closed and deleted and the busy pointer reset; the file at CatalogPath is then as it was.
#pragma once

#include <CDataObject.h>
#include <IVXWizard.h>
#include <NewFileWizards.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class IVXFormulaCompWizard;

class CWizardCatalog final : public IVXWizard, public INewFileWizard {
public:
    static constexpr int16_t PageCount = 3;

    CWizardCatalog();
    ~CWizardCatalog() override;

    void setState(enumWizardState state) override { m_State = state; }
    QString CatalogPath() const { return m_CatalogPath; }
    void setCatalogPath(const QString& value) { m_CatalogPath = value; }
    QString FileNameProposal() const { return m_FileNameProposal; }
    void setFileNameProposal(const QString& value) { m_FileNameProposal = value; }
    // The header record of the new file, to which the first two pages bind; none outside Run.
    const VXDatabase::CDataObjectPtr& CatalogDataObject() const { return m_record; }
    // 1 when the catalogue was built at CatalogPath, 0 when the user cancelled.
    int32_t Run() override;

    // A catalogue has no formula: the text stays empty.
    QString FormulaParameter() const override { return QString(); }
    void setFormulaParameter(const QString&) override {}
    // The header's default FAI class as a whole number (0 while it has none).
    int32_t FAIClass() const override;

    void SetOpenPaths(const QStringList& paths) override { m_openPaths = paths; }
    const QStringList& OpenPaths() const { return m_openPaths; }
    QString NewPath() const override { return m_CatalogPath; }

    // The wizard's state as the last page left it.
    int32_t State() const { return m_State; }

private:
    void ShowPage();
    IVXFormulaCompWizard& PageObject();

    int32_t m_State = enumWizardCancel;
    QString m_CatalogPath;
    QString m_FileNameProposal;
    QStringList m_openPaths;
    VXDatabase::CDataObjectPtr m_record;
    int16_t m_page = 1;
    struct Pages;
    std::unique_ptr<Pages> m_pages;
};

namespace Wizards {
// Makes the catalogue wizard the one the New command runs for a new catalogue.
void RegisterCatalogWizard();
}
