#include "app/Utilities/DataBaseLink/KRDatabaseLinkQuery.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace {

// The digest Python's hashlib gives for the check text's Mac OS Roman bytes.
std::string pythonDigest(const std::string& utf8) {
    auto dir = ambrel_test::freshDir("link-digest");
    std::FILE* f = std::fopen((dir / "t.txt").c_str(), "wb");
    std::fwrite(utf8.data(), 1, utf8.size(), f);
    std::fclose(f);
    auto r = ambrel_test::run("/usr/bin/python3 -c \"import hashlib,sys; t=open(sys.argv[1],encoding='utf-8').read(); "
                              "print(hashlib.sha256(t.encode('mac_roman')).hexdigest(), end='')\" " +
                              (dir / "t.txt").string());
    return r.output;
}

TEST(KRDatabaseLinkQuery, EncodesValuesInTheAddressAndSignsThemAsTyped) {
    KRDatabaseLinkQuery query("tocuser");
    query.argument("user", "Ann & Bob=1 #2").check("Ann & Bob=1 #2").check("sécret");
    EXPECT_EQ(query.query(), "?cmd=tocuser&user=Ann%20%26%20Bob%3D1%20%232");
    EXPECT_EQ(query.checkText(), "tocuser:Ann & Bob=1 #2:sécret");
    auto address = query.signedAddress("http://h/link.php");
    ASSERT_TRUE(address);
    const std::string digest = pythonDigest("tocuser:Ann & Bob=1 #2:sécret");
    ASSERT_EQ(digest.size(), 64u);
    EXPECT_EQ(*address, "http://h/link.php?cmd=tocuser&user=Ann%20%26%20Bob%3D1%20%232&checksum=" + digest);
    // The secret is signed, never sent.
    EXPECT_EQ(address->find("cret"), std::string::npos);
}

TEST(KRDatabaseLinkQuery, EveryReservedCharacterIsEscaped) {
    const std::string reserved = "!*'();:@&=+$,/?%#[]";
    const std::string encoded = KRDatabaseLinkQuery::encode(reserved + " é");
    for (char c : reserved) EXPECT_EQ(encoded.find(c == '%' ? '\0' : c), std::string::npos) << c;
    EXPECT_EQ(encoded.substr(encoded.size() - 9), "%20%C3%A9");
}

TEST(KRDatabaseLinkQuery, ACheckTextOutsideMacRomanIsReportedAndNotSent) {
    KRDatabaseLinkQuery query("toc");
    query.check("secret \u4e2d");
    std::string why;
    EXPECT_FALSE(query.signedAddress("http://h/l.php", &why));
    EXPECT_NE(why.find("Mac OS Roman"), std::string::npos);
    EXPECT_FALSE(KRDatabaseLinkQuery::checksum("\u4e2d"));
}

}  // namespace
