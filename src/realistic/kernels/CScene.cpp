/*
 * Holds the storage for gScene, default-constructed during static initialisation.
 */
#include "CScene.h"

CScene gScene;
