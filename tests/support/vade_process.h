#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <initializer_list>

// The `vade` built beside the test programs.
QString vade_binary();

// The environment of a `vade` that a test starts: the test's own without the variables named, and
// every certificate check sent to a closed port on loopback, so that no name is asked of the network
// (a test may still name hosts of its own in VADE_CERTIFICATE_RESOLVE after it).
QProcessEnvironment vade_environment(std::initializer_list<const char*> without);
