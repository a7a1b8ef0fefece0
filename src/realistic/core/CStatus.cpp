/*
 * Defines the single object on which render status is announced.
 */
#include "CStatus.h"

CStatus gStatus;
