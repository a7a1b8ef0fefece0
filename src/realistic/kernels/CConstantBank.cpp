/*
 * Defines the single constant bank object that the header declares extern.
 */
#include "CConstantBank.h"

CConstantBank gConstantBank;
