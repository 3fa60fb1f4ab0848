#pragma once
// The names of the scratch files and folders that a program makes while it
// writes: a stem that holds a marker only our writers use, the maker's
// process id, "-" and six letters or digits (those of mkstemp and
// mkdtemp). The marker keeps every name a person gives ("x.backup",
// "x.old001") from being taken for a scratch name; the process id, with
// the lock that the maker holds on its scratch while it lives, tells a
// sweep whether the maker has ended, so that a sweep removes only what a
// maker that has ended left behind, never the scratch of one still at
// work.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

// `stem`, the maker's process id, "-" and six letters or digits.
std::string ScratchName(std::string_view stem, pid_t maker, std::string_view letters);
// The name that this process makes: the six X's that mkstemp and mkdtemp
// replace stand for the letters.
std::string ScratchTemplate(std::string_view stem);
// The maker's process id when `name` is `stem` followed by a process id,
// "-" and six letters or digits; `stem` matches without regard to ASCII
// case when `caseless`.
std::optional<pid_t> ScratchMaker(std::string_view name, std::string_view stem, bool caseless);
// Whether the maker of a scratch open as `fd` has ended: no process holds
// the lock that makers take on their scratch (an flock), and no process of
// its id runs. The check takes that lock, which the descriptor keeps. A
// process of another process-id space that uses the same id keeps its
// scratch by its lock.
bool ScratchMakerEnded(int fd, pid_t maker);
