// The deadline of a test's wait for an event or a state, and the limit on how long a call
// that must not hang may take: generous enough for a loaded two-core machine, so that it fails
// only on a hang, never on a slow run. How fast something is belongs in bench/.
#pragma once

constexpr int LIMITE_TRAVAMENTO_MS = 30000;
