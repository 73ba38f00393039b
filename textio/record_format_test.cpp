#include "textio/record_format.h"

#include <gtest/gtest.h>

namespace textio {
namespace {

TEST(RecordFormat, ParsesItemsInOrder) {
  const RecordFormat format{R"~(5X 3I6 "  0" / 1P E12.4 '"' F9.4 A70 $)~"};
  ASSERT_EQ(format.size(), 10u);
  EXPECT_EQ(format[0].kind, ItemKind::kSkip);
  EXPECT_EQ(format[0].count, 5);
  EXPECT_EQ(format[1].kind, ItemKind::kInteger);
  EXPECT_EQ(format[1].count, 3);
  EXPECT_EQ(format[1].width, 6);
  EXPECT_EQ(format[2].text, "  0");
  EXPECT_EQ(format[3].kind, ItemKind::kRecordEnd);
  EXPECT_EQ(format[4].kind, ItemKind::kScale);
  EXPECT_EQ(format[4].count, 1);
  EXPECT_EQ(format[5].kind, ItemKind::kExponent);
  EXPECT_EQ(format[5].width, 12);
  EXPECT_EQ(format[5].digits, 4);
  EXPECT_EQ(format[6].text, "\"");
  EXPECT_EQ(format[7].kind, ItemKind::kFixed);
  EXPECT_EQ(format[8].kind, ItemKind::kText);
  EXPECT_EQ(format[9].kind, ItemKind::kStayOnLine);
}

}  // namespace
}  // namespace textio
