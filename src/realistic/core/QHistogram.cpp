/*
 * Stores a copy of the density bins with their largest count and announces each replacement or
 * reset through HistogramChanged.
 */
#include "QHistogram.h"

QHistogram gHistogram;

QHistogram::QHistogram(QObject* pParent) : QObject(pParent)
{
}

QHistogram::QHistogram(const QHistogram& Other) : QObject(nullptr)
{
    *this = Other;
}

QHistogram& QHistogram::operator=(const QHistogram& Other)
{
    m_Enabled = Other.m_Enabled;
    m_Bins = Other.m_Bins;
    m_Max = Other.m_Max;
    return *this;
}

void QHistogram::SetBins(const int* Bins, const int& Count)
{
    m_Bins.clear();
    // Starting from 0 keeps the maximum valid for an empty array; bins 3, 9, 4 give 9.
    m_Max = 0;
    for (int i = 0; i < Count; ++i) {
        m_Max = qMax(m_Max, Bins[i]);
        m_Bins.append(Bins[i]);
    }
    m_Enabled = true;
    emit HistogramChanged();
}

void QHistogram::Reset()
{
    m_Enabled = false;
    m_Bins.clear();
    m_Max = 0;
    emit HistogramChanged();
}
