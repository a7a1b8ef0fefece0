// The volume's density histogram, carried from the volume set-up to the appearance
// editor's transfer-function view. The global instance is gHistogram.
#pragma once

#include <QList>
#include <QObject>

class QHistogram : public QObject
{
    Q_OBJECT

public:
    QHistogram(QObject* pParent = nullptr);
    QHistogram(const QHistogram& Other);
    QHistogram& operator=(const QHistogram& Other);

    bool GetEnabled() const { return m_Enabled; }
    const QList<int>& GetBins() const { return m_Bins; }
    int GetMax() const { return m_Max; }

    void SetBins(const int* Bins, const int& Count);
    void Reset();

signals:
    void HistogramChanged();

private:
    bool m_Enabled = false;
    QList<int> m_Bins;
    int m_Max = 0;
};

extern QHistogram gHistogram;
