// Starting another program of the suite: always by its full path in the program folder, detached.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {

// Told the exit status of a started program once it ends (-1 when a signal ended it), on the event
// loop of the thread that started it.
using ProgramEnded = std::function<void(int status)>;

// Starts the named program of the program folder, working folder the program folder, not waited
// for. Never looks the name up on PATH or in the current folder. False when it could not start.
bool StartProgram(const QString& name);
// The same, the program a child of this process until it ends, which `ended` is told.
bool StartWatchedProgram(const QString& name, ProgramEnded ended);

// The same with fixed arguments, its standard input a local connection that carries `input` to it
// and then ends: bytes reach the program that no file could hold. Never waits for the program to
// read them.
bool StartProgramFeeding(const QString& name, const QStringList& arguments, QByteArray input,
                         ProgramEnded ended = {});

// What a program started so was given: its standard input to its end; nothing when it could not be
// read or ran past `limit` bytes.
std::optional<QByteArray> ReadFedInput(qint64 limit);

// Ends the process on the spot: no further handler runs.
[[noreturn]] void EndAtOnce();

}  // namespace platform
