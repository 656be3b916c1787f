#include "common/BiffWriter.h"

#include <gtest/gtest.h>

TEST(BiffWriterTest, RecordsAreLaidOutByteForByte) {
    BiffWriter w;
    w.addText(1, 2, QString::fromUtf8("Ğı"));
    const QByteArray expected =
        QByteArray::fromHex("090808000000100000000000" // beginning of file
                            "42000200e604"             // code page 1254
                            "04020a00010002000000"     // text cell
                            "0200d0fd"                 // "Ğı" in 1254
                            "0a000000");               // end of file                 // end
    EXPECT_EQ(w.bytes().toHex(), expected.toHex());
}
