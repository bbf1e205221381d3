#pragma once
// The definition update's host in a benchmark: no window, no question (an
// error ends the run and is counted), and a count of the log's rows whose
// action begins with a given text, by which a benchmark knows the run did
// its work.

#include "definitions/DefinitionUpdate.h"

#include <utility>

namespace bench {

struct UpdateHost : definitions::RunHost
{
    explicit UpdateHost(QString counted) : counted(std::move(counted)) {}

    void runStarting() override {}
    std::optional<definitions::JobSite> currentJobSite() override { return std::nullopt; }
    void currentJobSiteTagged(qint16) override {}
    void closeJobSiteList() override {}
    void showJobSite(const QString&, const QString&) override {}
    void showFolder(const QString&) override {}
    void showDatabase(const QString&) override {}
    void showTable(const QString&) override {}
    void showRecordLabels(bool) override {}
    void showRecordCount(qint32) override {}
    void showRecordNumber(const QString&) override {}
    void showEndTexts(const QString&, const QString&) override {}
    void showLogRow(const definitions::LogRow& row) override
    {
        actions += row.action.startsWith(counted) ? 1 : 0;
    }
    void yield() override {}
    bool continueOnError(const QString&, int, const QString&) override
    {
        ++errors;
        return false;
    }
    void closeWindow() override {}
    bool updateUserAccessItems() override { return false; }
    void runEnded() override {}

    QString counted;
    int actions = 0;
    int errors = 0;
};

} // namespace bench
