#pragma once

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

// One step of the schema upgrade chain: it turns a file at version `from`
// into version from + 1. The statements are the ones earlier versions of the
// program ran, in their order, kept in the groups in which they were issued
// (the program of those versions gave each group a connection of its own).
// The chain now runs all groups of a step, and the version update after
// them, in one transaction on one connection.
struct UpgradeStep {
    int from = 0;
    std::vector<QStringList> groups;

    // Every statement of every group, in the order they run.
    QStringList statements() const;
};

// Steps 1 to 43, in order: upgradeSteps()[i].from == i + 1. The last one
// turns version 43 into latestSchemaVersion().
std::span<const UpgradeStep> upgradeSteps();

// The step that upgrades a file at `version`, or null when there is none:
// the version is not between 1 and 43.
const UpgradeStep* upgradeStepFrom(int version);

// The statement that records a file's new version, e.g. for 2
// "UPDATE SETTINGS SET VALUE='2' WHERE PARAMETER='DBVERSION'".
QString setVersionStatement(int version);
