// The least a Qt program does to show the same first picture: one frameless window
// of the image's size that paints the image and, through Qt's font system as any
// program showing text must, the window's texts in their boxes. The bench's yardstick.
//   bare_frame picture.png [texts.tsv]   (lines: left top right bottom <tab> text)
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <QWidget>

#include <vector>

namespace {

struct Text {
    QRect box;
    QString text;
};

std::vector<Text> ReadTexts(const QString& path) {
    std::vector<Text> texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split('\t');
        const QStringList box = fields.value(0).split(' ');
        if (fields.size() < 2 || box.size() != 4)
            continue;
        texts.push_back({QRect(QPoint(box[0].toInt(), box[1].toInt()),
                               QPoint(box[2].toInt() - 1, box[3].toInt() - 1)),
                         fields[1]});
    }
    return texts;
}

class Picture : public QWidget {
  public:
    Picture(const QString& image, const QString& texts) : m_texts(ReadTexts(texts)) {
        setWindowFlag(Qt::FramelessWindowHint);
        m_image.load(image);
        setFixedSize(m_image.size());
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
        QFont font;
        font.setPixelSize(13);
        painter.setFont(font);
        for (const Text& t : m_texts)
            painter.drawText(t.box, Qt::AlignCenter, t.text);
    }

  private:
    QImage m_image;
    std::vector<Text> m_texts;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Picture picture(QString::fromLocal8Bit(argv[1]),
                    argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
    picture.show();
    return app.exec();
}
