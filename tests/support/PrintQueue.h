#pragma once
// A private CUPS server with one queue, VornPDF, whose jobs land as PDF files:
// started by the script that VORN_PRINT_QUEUE_SCRIPT names, the default printer
// of this process while it lives, stopped when it goes.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TestPrintQueue {
public:
    TestPrintQueue();
    ~TestPrintQueue();
    TestPrintQueue(const TestPrintQueue &) = delete;
    TestPrintQueue &operator=(const TestPrintQueue &) = delete;

    // Why the queue could not be started; empty when it runs.
    QString skipReason() const { return m_skip; }
    // The printed files of the jobs since the last call, once at least one has
    // arrived (waited for up to 30 s); the caller removes them.
    QStringList takeJobs();
    // Jobs printed since the last call, without waiting.
    bool hasJobs() const;

private:
    QTemporaryDir m_server;
    QString m_script;
    QString m_out;
    QString m_skip;
};
