/*
 * Deletes the drawing items together with the page that owns them.
 */
#include "CImpressao.h"

CImpressao::~CImpressao()
{
    qDeleteAll(desenhos);
}
