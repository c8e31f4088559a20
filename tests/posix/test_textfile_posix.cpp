// The conversions of iconv: a byte that the code page leaves free reads as U+FFFD, and a
// character outside the code page is one "?", whatever its length in UTF-16.

#include "codepagetesttools.h"

INSTANTIATE_TEST_SUITE_P(System, CodePageLoss,
                         testing::Values(LossCase{"Cp1251FreeByte", "CP1251", u"", "", "\x98",
                                                  u"\xFFFD"},
                                         LossCase{"Cp1251SurrogatePair", "CP1251", u"a😀b", "a?b",
                                                  "a\x98"
                                                  "b",
                                                  u"a\xFFFD"
                                                  "b"}));
