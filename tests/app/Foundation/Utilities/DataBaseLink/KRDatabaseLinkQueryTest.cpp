/*
 * Checks how a link request is written and signed. Names and values are percent-encoded in the
 * address, but the HMAC-SHA-256 is taken over their raw bytes, and the secret enters as its key
 * without being sent. Python computes the expected signature, so the code is not compared with
 * itself. signedAddressAt takes a fixed time and nonce for an exact comparison, while
 * signedAddress picks its own.
 */
#include "app/Foundation/Utilities/DataBaseLink/KRDatabaseLinkQuery.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "tests/support/TestSupport.h"

namespace {

// The HMAC-SHA-256 Python's hmac module gives under `secret` for the
// arguments, sorted by name, each name and value after its length in eight
// bytes, high byte first.
std::string pythonSignature(const KRDatabaseLinkArguments& arguments, const std::string& secret) {
    auto dir = ambrel_test::freshDir("link-signature");
    std::ofstream out(dir / "fields.txt", std::ios::binary);
    // One item a line: the secret, then names and values in turn. None of them may hold a line
    // break, or the pairs would shift.
    out << secret << '\n';
    for (const auto& [key, value] : arguments) out << key << '\n' << value << '\n';
    // Writes out what is buffered before Python opens the file.
    out.close();
    const char* program =
        "import hmac,hashlib,struct,sys\n"
        "lines=open(sys.argv[1],'rb').read().split(b'\\n')[:-1]\n"
        "pairs=sorted(zip(lines[1::2],lines[2::2]))\n"
        "text=b''.join(struct.pack('>Q',len(f))+f for p in pairs for f in p)\n"
        "print(hmac.new(lines[0],text,hashlib.sha256).hexdigest(),end='')\n";
    // The unnamed stream closes at the end of this statement, so the script is complete when
    // Python starts.
    std::ofstream(dir / "sign.py") << program;
    return ambrel_test::run("/usr/bin/python3 " + (dir / "sign.py").string() + " " + (dir / "fields.txt").string())
        .output;
}

TEST(KRDatabaseLinkQuery, SignsEveryArgumentTimeAndNonceWithoutSendingTheSecret) {
    // The secret has characters outside ASCII, so both sides must key the HMAC with the same UTF-8
    // bytes.
    KRDatabaseLinkQuery query("tocuser", "sécret 中");
    query.argument("user", "Ann & Bob=1 #2");
    // A space becomes %20, not "+", and "&", "=" and "#" in the value cannot end it early.
    EXPECT_EQ(query.query(), "?cmd=tocuser&user=Ann%20%26%20Bob%3D1%20%232");
    auto address = query.signedAddressAt("http://h/link.php", 1700000000, "00112233445566778899aabbccddeeff");
    ASSERT_TRUE(address);
    // The command, time and nonce are signed like any argument, and the user's name goes in
    // unencoded.
    const std::string digest = pythonSignature({{"cmd", "tocuser"},
                                                {"user", "Ann & Bob=1 #2"},
                                                {"time", "1700000000"},
                                                {"nonce", "00112233445566778899aabbccddeeff"}},
                                               "sécret 中");
    ASSERT_EQ(digest.size(), 64u);
    EXPECT_EQ(*address, "http://h/link.php?cmd=tocuser&user=Ann%20%26%20Bob%3D1%20%232&time=1700000000"
                        "&nonce=00112233445566778899aabbccddeeff&checksum=" + digest);
    // Looks for the plain ASCII tail of the secret, which would show up even if the é before it
    // had been escaped.
    EXPECT_EQ(address->find("cret"), std::string::npos);
}

// The same characters split differently between fields, or a field moved to
// another name, must not carry the same signature.
TEST(KRDatabaseLinkQuery, OtherSplitsOfTheSameCharactersSignDifferently) {
    using A = KRDatabaseLinkArguments;
    // Joined by colons alone, the values "a", "b:c" and "a:b", "c" would both read a:b:c. The
    // length in front of each name and value keeps them apart.
    const A pairs[] = {
        A{{"cmd", "adduser"}, {"name", "a"}, {"secret", "b:c"}},
        A{{"cmd", "adduser"}, {"name", "a:b"}, {"secret", "c"}},
        A{{"cmd", "adduser"}, {"name", "a:b:c"}, {"secret", ""}},
        A{{"cmd", "adduser"}, {"name", "a"}, {"secret", "b"}, {"c", ""}},
        A{{"cmd", "adduser"}, {"names", "a"}, {"ecret", "b:c"}},
    };
    std::set<std::string> signatures;
    for (const auto& arguments : pairs) signatures.insert(KRDatabaseLinkQuery::signature(arguments, "k").value());
    // The set drops equal signatures, so its size matches only if all five differ.
    EXPECT_EQ(signatures.size(), std::size(pairs));
}

TEST(KRDatabaseLinkQuery, EachAddressHasItsOwnNonceAndTheTimeOfNow) {
    KRDatabaseLinkQuery query("toc", "master");
    const auto first = query.signedAddress("http://h/l.php").value();
    const auto second = query.signedAddress("http://h/l.php").value();
    auto field = [](const std::string& address, const std::string& key) {
        // Skips "&", the key and "=", hence the key's length plus 2, and reads up to the next "&".
        const size_t at = address.find("&" + key + "=") + key.size() + 2;
        return address.substr(at, address.find('&', at) - at);
    };
    EXPECT_EQ(field(first, "nonce").size(), 32u);
    EXPECT_NE(field(first, "nonce"), field(second, "nonce"));
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
    // Leaves five seconds between signing and this reading of the clock.
    EXPECT_LE(std::abs(std::stoll(field(first, "time")) - now), 5);
}

TEST(KRDatabaseLinkQuery, EveryReservedCharacterIsEscaped) {
    const std::string reserved = "!*'();:@&=+$,/?%#[]";
    const std::string encoded = KRDatabaseLinkQuery::encode(reserved + " é");
    // "%" has to appear in the result, as it begins the escapes, so a zero character that cannot
    // be found is looked for in its place.
    for (char c : reserved) EXPECT_EQ(encoded.find(c == '%' ? '\0' : c), std::string::npos) << c;
    // Nine characters: three for the space and three for each of the two UTF-8 bytes of é.
    EXPECT_EQ(encoded.substr(encoded.size() - 9), "%20%C3%A9");
}

}  // namespace
