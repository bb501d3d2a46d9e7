#include "console/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>

#include "console/pc/key_codes.h"

namespace {

KeyDecoder CommonDecoder(bool piped = false) {
  KeyDecoder decoder;
  decoder.Piped = piped;
  AddCommonSequences(decoder);
  return decoder;
}

std::vector<std::string> Texts(const std::vector<DecodedKey>& keys) {
  std::vector<std::string> texts;
  for (const DecodedKey& key : keys) {
    if (!key.Key.empty()) texts.push_back(key.Key);
  }
  return texts;
}

// Every key the bytes make once the input has gone quiet.
std::vector<std::string> DecodeAll(KeyDecoder& decoder,
                                   std::string_view bytes) {
  std::vector<std::string> texts = Texts(DecodeKeys(decoder, bytes));
  for (std::string& key : Texts(FlushKeyDecoder(decoder))) texts.push_back(key);
  return texts;
}

struct Case {
  const char* Bytes;
  std::string Key;
};

TEST(KeyDecoder, DecodesTheSequencesOfCommonTerminals) {
  const Case cases[] = {
      // xterm, keypad transmit mode and normal mode
      {"\x1bOA", Keys::Up},
      {"\x1b[A", Keys::Up},
      {"\x1bOB", Keys::Down},
      {"\x1b[C", Keys::Right},
      {"\x1bOD", Keys::Left},
      {"\x1bOH", Keys::Home},
      {"\x1b[F", Keys::End},
      {"\x1b[5~", Keys::PgUp},
      {"\x1b[6~", Keys::PgDn},
      {"\x1b[2~", Keys::Ins},
      {"\x1b[3~", Keys::Del},
      {"\x1b[Z", Keys::ShiftTab},
      {"\x1bOP", Keys::F1},
      {"\x1bOS", Keys::F4},
      {"\x1b[15~", Keys::F5},
      {"\x1b[17~", Keys::F6},
      {"\x1b[21~", Keys::F10},
      {"\x1b[23~", Keys::F11},
      {"\x1b[24~", Keys::F12},
      // xterm modifier parameters
      {"\x1b[1;2P", ExtendedKey(84)},
      {"\x1b[15;2~", ExtendedKey(88)},
      {"\x1b[21;2~", ExtendedKey(93)},
      {"\x1b[1;5P", ExtendedKey(94)},
      {"\x1b[21;5~", ExtendedKey(103)},
      {"\x1b[1;3P", ExtendedKey(104)},
      {"\x1b[21;3~", ExtendedKey(113)},
      {"\x1b[23;2~", ExtendedKey(135)},
      {"\x1b[24;2~", ExtendedKey(136)},
      {"\x1b[23;5~", ExtendedKey(137)},
      {"\x1b[24;5~", ExtendedKey(138)},
      {"\x1b[23;3~", ExtendedKey(139)},
      {"\x1b[24;3~", ExtendedKey(140)},
      {"\x1bO2Q", ExtendedKey(85)},
      {"\x1b[1;5D", Keys::CtrlLeft},
      {"\x1b[1;5C", Keys::CtrlRight},
      {"\x1b[1;5F", Keys::CtrlEnd},
      {"\x1b[6;5~", Keys::CtrlPgDn},
      {"\x1b[1;5H", Keys::CtrlHome},
      {"\x1b[5;5~", Keys::CtrlPgUp},
      {"\x1b[1;5A", ExtendedKey(141)},
      {"\x1b[1;5B", ExtendedKey(145)},
      {"\x1b[1;2A", Keys::Up},
      {"\x1b[1;6D", Keys::CtrlLeft},
      {"\x1b[1;3D", ExtendedKey(155)},
      {"\x1b[3;5~", ExtendedKey(147)},
      // screen and tmux
      {"\x1b[1~", Keys::Home},
      {"\x1b[4~", Keys::End},
      // rxvt
      {"\x1b[11~", Keys::F1},
      {"\x1b[14~", Keys::F4},
      {"\x1b[7~", Keys::Home},
      {"\x1b[8~", Keys::End},
      {"\x1bOd", Keys::CtrlLeft},
      {"\x1bOc", Keys::CtrlRight},
      {"\x1b[a", Keys::Up},
      {"\x1b[3$", Keys::Del},
      {"\x1b[11^", ExtendedKey(94)},
      {"\x1b[23$", ExtendedKey(135)},
      {"\x1b[25~", ExtendedKey(86)},
      {"\x1b[34~", ExtendedKey(93)},
      {"\x1b[5^", Keys::CtrlPgUp},
      // Linux console
      {"\x1b[[A", Keys::F1},
      {"\x1b[[E", Keys::F5},
      // Alt with the main block
      {"\x1bq", ExtendedKey(16)},
      {"\x1bw", ExtendedKey(17)},
      {"\x1bp", ExtendedKey(25)},
      {"\x1b"
       "a",
       ExtendedKey(30)},
      {"\x1bl", ExtendedKey(38)},
      {"\x1bz", ExtendedKey(44)},
      {"\x1bx", ExtendedKey(45)},
      {"\x1bX", ExtendedKey(45)},
      {"\x1bm", ExtendedKey(50)},
      {"\x1b"
       "1",
       ExtendedKey(120)},
      {"\x1b"
       "9",
       ExtendedKey(128)},
      {"\x1b"
       "0",
       ExtendedKey(129)},
      {"\x1b-", Keys::AltMinus},
      {"\x1b=", Keys::AltEquals},
      {"\x1b_", Keys::AltMinus},
      {"\x1b\r", ExtendedKey(28)},
      // modifyOtherKeys and CSI u
      {"\x1b[27;5;13~", "\n"},
      {"\x1b[13;5u", "\n"},
      {"\x1b[27;3;120~", ExtendedKey(45)},
      {"\x1b[97;5u", "\x01"},
      {"\x1b[9;2u", Keys::ShiftTab},
      // single bytes
      {"\x01", "\x01"},
      {"\x1a", "\x1a"},
      {"\x03", Keys::CtrlC},
      {"\x7f", Keys::Backspace},
      {"\x08", Keys::Backspace},
      {"\r", Keys::Enter},
      {"\n", Keys::Enter},
      {"\t", Keys::Tab},
      {" ", " "},
      {"~", "~"},
      {std::string_view("\0", 1).data(), ExtendedKey(3)},
      // UTF-8 into code page 437
      {"\xc3\xa9", "\x82"},
      {"\xc3\xbc", "\x81"},
      {"\xe2\x94\x82", "\xb3"},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder = CommonDecoder();
    std::string_view bytes = c.Key == ExtendedKey(3)
                                 ? std::string_view("\0", 1)
                                 : std::string_view(c.Bytes);
    // Every one is complete on its own: no wait for more bytes.
    EXPECT_EQ(Texts(DecodeKeys(decoder, bytes)),
              std::vector<std::string>{c.Key})
        << testing::PrintToString(std::string(bytes));
    EXPECT_TRUE(decoder.Pending.empty());
  }
}

TEST(KeyDecoder, BackspaceIsHDelAndTheEraseCharacter) {
  struct Case {
    const char* Name;
    char Erase;
    std::string Bytes;
    std::vector<std::string> Keys;
  } cases[] = {
      {"^H and DEL", 0, "\x08\x7f", {Keys::Backspace, Keys::Backspace}},
      {"erase ^H, DEL sent", 0x08, "\x7f", {Keys::Backspace}},
      {"erase ^X", 0x18, "\x18\x08", {Keys::Backspace, Keys::Backspace}},
      {"Ctrl+X without it", 0, "\x18", {"\x18"}},
      // Only a sequence that names Ctrl gives 127.
      {"CSI u Ctrl", 0x7F, "\x1b[127;5u", {Keys::CtrlBackspace}},
      {"modifyOtherKeys Ctrl", 0x7F, "\x1b[27;5;8~", {Keys::CtrlBackspace}},
      {"CSI u plain", 0x7F, "\x1b[127u", {Keys::Backspace}},
      {"Alt", 0x7F, "\x1b\x7f", {ExtendedKey(14)}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder = CommonDecoder();
    decoder.EraseByte = c.Erase;
    EXPECT_EQ(DecodeAll(decoder, c.Bytes), c.Keys) << c.Name;
  }
}

TEST(KeyDecoder, DropsCharactersWithoutACodePage437Form) {
  KeyDecoder decoder = CommonDecoder();
  // The euro sign, a lone continuation byte, a bad lead, an overlong
  // slash, a surrogate, and a character cut short by the next one.
  EXPECT_EQ(DecodeAll(decoder,
                      "a\xe2\x82\xac"
                      "b\x80\xff"
                      "c\xc0\xaf\xed\xa0\x80"
                      "d\xc3"
                      "e"),
            (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST(KeyDecoder, KeepsBytesAsTheyAreOutsideUtf8) {
  KeyDecoder decoder = CommonDecoder();
  decoder.Utf8 = false;
  EXPECT_EQ(DecodeAll(decoder, "\xc3\xa9"),
            (std::vector<std::string>{"\xc3", "\xa9"}));
}

// A terminal's answer to the start-up query that comes after the wait
// for it is swallowed whole; Alt+] alone, and in a pipe ESC ], stay keys.
TEST(KeyDecoder, SwallowsALateAnswerOfTheTerminal) {
  KeyDecoder decoder = CommonDecoder();
  EXPECT_EQ(DecodeAll(decoder,
                      "a\x1b]11;rgb:0000/0000/0000\x1b\\b"
                      "\x1b]11;rgb:ffff/ffff/ffff\ac"),
            (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(DecodeAll(decoder, "\x1b]"),
            (std::vector<std::string>{AltKeyText(']')}));
  // Split across reads, it waits for its end.
  EXPECT_TRUE(Texts(DecodeKeys(decoder, "\x1b]11;rgb:00")).empty());
  EXPECT_EQ(DecodeAll(decoder, "00/0000/0000\ax"),
            (std::vector<std::string>{"x"}));
}

// An 8-bit locale's bytes are its characters: Latin-1's e acute, a
// umlaut, sharp s and pound become code page 437's; a character the PC
// lacks (the currency sign) and a C1 control are no key.  Alt with one
// of them is the character, as for UTF-8.
TEST(KeyDecoder, DecodesAnEightBitLocalesCharacters) {
  KeyDecoder decoder = CommonDecoder();
  decoder.Utf8 = false;
  decoder.EightBitSet = CharsetNamed("ISO-8859-1");
  ASSERT_TRUE(decoder.EightBitSet.EightBit);
  EXPECT_EQ(DecodeAll(decoder, "\xe9\xe4\xdf\xa3x\xa4\x85y\x1b\xe9"),
            (std::vector<std::string>{"\x82", "\x84", "\xe1", "\x9c", "x", "y",
                                      "\x82"}));
}

TEST(KeyDecoder, SwallowsUnknownSequencesWhole) {
  KeyDecoder decoder = CommonDecoder();
  std::vector<DecodedKey> keys =
      DecodeKeys(decoder, "\x1b[99zA\x1b[?1;2cB\x1bO~C\x1b[[QD");
  EXPECT_EQ(Texts(keys), (std::vector<std::string>{"A", "B", "C", "D"}));
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys[0].Bytes, "\x1b[99z");
  EXPECT_EQ(keys[0].Key, "");
  // A sequence broken off by another one gives way to it.
  EXPECT_EQ(DecodeAll(decoder, "\x1b[1\x1b[A"),
            std::vector<std::string>{Keys::Up});
  // Cut short by the end of the wait: nothing is typed.
  EXPECT_EQ(DecodeAll(decoder, "\x1b[1;5"), std::vector<std::string>{});
}

TEST(KeyDecoder, ALoneEscWaitsForTheFlush) {
  KeyDecoder decoder = CommonDecoder();
  EXPECT_TRUE(DecodeKeys(decoder, "\x1b").empty());
  EXPECT_EQ(Texts(FlushKeyDecoder(decoder)),
            std::vector<std::string>{Keys::Esc});
  EXPECT_TRUE(decoder.Pending.empty());
  // Esc pressed twice, and Esc before a cursor key.
  EXPECT_EQ(DecodeAll(decoder, "\x1b\x1b"),
            (std::vector<std::string>{Keys::Esc, Keys::Esc}));
  EXPECT_EQ(DecodeAll(decoder, "\x1b\x1bOA"),
            (std::vector<std::string>{Keys::Esc, Keys::Up}));
  // The introducers alone were Alt+[ and Alt+O.
  EXPECT_EQ(DecodeAll(decoder, "\x1b["),
            std::vector<std::string>{ExtendedKey(26)});
  EXPECT_EQ(DecodeAll(decoder, "\x1bO"),
            std::vector<std::string>{ExtendedKey(24)});
}

TEST(KeyDecoder, JoinsASequenceSplitAcrossReads) {
  KeyDecoder decoder = CommonDecoder();
  EXPECT_TRUE(DecodeKeys(decoder, "x\x1b[2").size() == 1);
  EXPECT_EQ(Texts(DecodeKeys(decoder, "1~\xc3")),
            std::vector<std::string>{Keys::F10});
  EXPECT_EQ(Texts(DecodeKeys(decoder, "\xa9")),
            std::vector<std::string>{"\x82"});
  EXPECT_TRUE(DecodeKeys(decoder, "\x1b[[").empty());
  EXPECT_EQ(Texts(DecodeKeys(decoder, "B")),
            std::vector<std::string>{Keys::F2});
}

TEST(KeyDecoder, DeliversTypedAheadKeysInOrder) {
  KeyDecoder decoder = CommonDecoder();
  EXPECT_EQ(
      DecodeAll(decoder, "ab\x1bOP\r\x1b[Bz\x1bx\x1b"),
      (std::vector<std::string>{"a", "b", Keys::F1, Keys::Enter, Keys::Down,
                                "z", ExtendedKey(45), Keys::Esc}));
}

TEST(KeyDecoder, EarlierSequencesWin) {
  KeyDecoder decoder;
  AddKeySequence(decoder, "\x1b[11~", Keys::F5);
  AddKeySequence(decoder, "\x1b\t", Keys::ShiftTab);
  AddCommonSequences(decoder);
  EXPECT_EQ(DecodeAll(decoder, "\x1b[11~\x1b\t"),
            (std::vector<std::string>{Keys::F5, Keys::ShiftTab}));
}

TEST(KeyDecoder, PipedInputNeedsNoTiming) {
  KeyDecoder decoder = CommonDecoder(true);
  AddKeySequence(decoder, "\x1b\t", Keys::ShiftTab);
  // ESC and a byte that starts no sequence is Esc and that key, even
  // where a terminal's table has a sequence; ESC before ESC is Esc at
  // once.  Alt comes in the modifier form.
  EXPECT_EQ(Texts(DecodeKeys(decoder,
                             "\x1bx\x1b\t\x1b\x1b[A\x1b"
                             "C\x1b[45;3u\x1b[120;3u")),
            (std::vector<std::string>{Keys::Esc, "x", Keys::Esc, Keys::Tab,
                                      Keys::Esc, Keys::Up, Keys::Esc, "C",
                                      Keys::AltMinus, ExtendedKey(45)}));
  // ESC at the end of the input is Esc.
  EXPECT_TRUE(DecodeKeys(decoder, "\x1b").empty());
  EXPECT_EQ(Texts(FlushKeyDecoder(decoder)),
            std::vector<std::string>{Keys::Esc});
  // CR LF is one line end, LF alone another, CR CR two.
  EXPECT_EQ(DecodeAll(decoder, "a\r\nb\nc\r\r"),
            (std::vector<std::string>{"a", Keys::Enter, "b", Keys::Enter, "c",
                                      Keys::Enter, Keys::Enter}));
}

TEST(KeyDecoder, TerminalLineFeedIsEnterEvenAfterCr) {
  KeyDecoder decoder = CommonDecoder();
  EXPECT_EQ(DecodeAll(decoder, "\r\n"),
            (std::vector<std::string>{Keys::Enter, Keys::Enter}));
}

TEST(KeyDecoder, ModifiedKeyTextsFollowThePcTables) {
  EXPECT_EQ(FunctionKeyText(1, 1), Keys::F1);
  EXPECT_EQ(FunctionKeyText(12, 1), Keys::F12);
  EXPECT_EQ(FunctionKeyText(3, 2), ExtendedKey(86));
  EXPECT_EQ(FunctionKeyText(10, 7), ExtendedKey(113));  // Ctrl+Alt: Alt
  EXPECT_EQ(CursorKeyText(CursorKey::Home, 5), Keys::CtrlHome);
  EXPECT_EQ(CursorKeyText(CursorKey::PgDn, 9),
            ExtendedKey(161));  // Meta as Alt
  EXPECT_EQ(AltKeyText('!'), ExtendedKey(120));
  EXPECT_EQ(AltKeyText('+'), Keys::AltEquals);
  EXPECT_EQ(AltKeyText(0x01), "");
}

}  // namespace

namespace {

// Any bytes at all, in any split: every byte is accounted for exactly
// once, in order, and the split does not change the keys.
TEST(KeyDecoder, AccountsForEveryByteOfAnyInput) {
  std::mt19937 random(2024);
  const std::string_view alphabet = "\x1b[O;0125~ABPZa\x7f\r\n\xc3\xa9\x80\xe2";
  for (int round = 0; round < 2000; ++round) {
    std::string input;
    for (int i = random() % 24; i > 0; --i)
      input += alphabet[random() % alphabet.size()];
    for (bool piped : {false, true}) {
      KeyDecoder whole = CommonDecoder(piped), split = CommonDecoder(piped);
      std::vector<DecodedKey> wholeKeys = DecodeKeys(whole, input);
      std::vector<DecodedKey> splitKeys;
      for (size_t at = 0; at < input.size();) {
        size_t length = 1 + random() % 4;
        for (DecodedKey& key :
             DecodeKeys(split, std::string_view(input).substr(at, length)))
          splitKeys.push_back(std::move(key));
        at += length;
      }
      for (KeyDecoder* decoder : {&whole, &split}) {
        std::vector<DecodedKey>& keys =
            decoder == &whole ? wholeKeys : splitKeys;
        for (DecodedKey& key : FlushKeyDecoder(*decoder))
          keys.push_back(std::move(key));
        EXPECT_TRUE(decoder->Pending.empty());
      }
      std::string seen;
      for (const DecodedKey& key : wholeKeys) {
        EXPECT_FALSE(key.Bytes.empty());
        EXPECT_LE(key.Key.size(), 2u);
        seen += key.Bytes;
      }
      ASSERT_EQ(seen, input) << testing::PrintToString(input);
      ASSERT_EQ(Texts(splitKeys), Texts(wholeKeys))
          << testing::PrintToString(input);
    }
  }
}

}  // namespace

namespace {

// Bytes accounted for, in order, and the key texts.
struct Decoded {
  std::string Bytes;
  std::vector<std::string> Keys;
  std::vector<bool> Pasted;
};

void Account(Decoded& out, const std::vector<DecodedKey>& keys) {
  for (const DecodedKey& key : keys) {
    out.Bytes += key.Bytes;
    if (key.Key.empty()) continue;
    out.Keys.push_back(key.Key);
    out.Pasted.push_back(key.Pasted);
  }
}

TEST(KeyDecoder, DropsAnOverlongSequenceUpToItsEndInLinearTime) {
  struct Overlong {
    const char* Name;
    std::string Start;  // ESC [ or ESC O and its endless parameters
    std::string End;    // what ends it, if anything
    std::vector<std::string> Keys;
  };
  const std::string digits(1 << 20, '1');
  const Overlong cases[] = {
      // The final byte belongs to the dropped sequence.
      {"csi with final", "\x1b[" + digits, "A", {"x"}},
      // A control byte cannot belong to it and is a key of its own.
      {"csi cut by Enter", "\x1b[" + digits, "\r", {Keys::Enter, "x"}},
      {"ss3 with final", "\x1bO" + digits, "P", {"x"}},
      {"unterminated", "\x1b[" + digits, "", {}},
  };
  for (const Overlong& c : cases) {
    SCOPED_TRACE(c.Name);
    for (bool piped : {false, true}) {
      KeyDecoder decoder = CommonDecoder(piped);
      Decoded out;
      std::string input = c.Start + c.End + (c.End.empty() ? "" : "x");
      // As a terminal delivers it, in reads of 4096 bytes: nothing
      // pending ever grows beyond one sequence's bound.
      for (size_t at = 0; at < input.size(); at += 4096) {
        Account(out,
                DecodeKeys(decoder, std::string_view(input).substr(at, 4096)));
        EXPECT_LE(decoder.Pending.size(), MaxSequenceLength);
      }
      Account(out, FlushKeyDecoder(decoder));
      EXPECT_EQ(out.Keys, c.Keys);
      EXPECT_EQ(out.Bytes, input);
      // All at once the same.
      KeyDecoder whole = CommonDecoder(piped);
      Decoded once;
      Account(once, DecodeKeys(whole, input));
      Account(once, FlushKeyDecoder(whole));
      EXPECT_EQ(once.Keys, c.Keys);
      // And the decoder is itself again: the next key decodes.
      EXPECT_EQ(DecodeAll(whole, "\x1b[B"),
                std::vector<std::string>{Keys::Down});
    }
  }
}

TEST(KeyDecoder, KeepsEveryKeyOfALongRunOfOrdinaryInput) {
  KeyDecoder decoder = CommonDecoder(true);
  std::string input;
  for (int i = 0; i < 100000; ++i) input += "PLAN\r\x1b[B";
  Decoded out;
  Account(out, DecodeKeys(decoder, input));
  ASSERT_EQ(out.Keys.size(), 600000u);
  EXPECT_EQ(out.Keys[4], Keys::Enter);
  EXPECT_EQ(out.Keys.back(), Keys::Down);
  EXPECT_TRUE(decoder.Pending.empty());
}

// A paste whose end marker never comes ends after as many keys as the
// keyboard buffer holds, or when the host ends it: Esc is a key again.
TEST(KeyDecoder, AnUnterminatedPasteEnds) {
  KeyDecoder decoder = CommonDecoder();
  Decoded out;
  Account(out,
          DecodeKeys(decoder, "\x1b[200~" + std::string(MaxPasteKeys - 1, 'A') +
                                  "\x1b[BC\x1b[B"));
  ASSERT_EQ(out.Keys.size(), MaxPasteKeys + 3);
  EXPECT_EQ(out.Keys[MaxPasteKeys - 2], "A");
  EXPECT_EQ(out.Keys[MaxPasteKeys - 1], "[");
  EXPECT_TRUE(out.Pasted[MaxPasteKeys - 1]);
  EXPECT_EQ(out.Keys[MaxPasteKeys], "B");
  EXPECT_FALSE(out.Pasted[MaxPasteKeys]);
  EXPECT_EQ(out.Keys.back(), Keys::Down);
  EXPECT_FALSE(decoder.InPaste);

  EXPECT_EQ(DecodeAll(decoder, "\x1b[200~x\x1b[21~"),
            (std::vector<std::string>{"x", "[", "2", "1", "~"}));
  EndPaste(decoder);
  EXPECT_EQ(DecodeAll(decoder, "\x1b[21~"),
            std::vector<std::string>{Keys::F10});
}

TEST(KeyDecoder, TakesABracketedPasteAsTextOnly) {
  KeyDecoder decoder = CommonDecoder();
  Decoded out;
  // Line ends as CR, LF or CR LF; an Esc, a cursor key and a Ctrl key
  // inside the paste are no keys; the keys around it are.
  std::string input =
      "a\x1b[200~P1\rP2\nP3\r\n\tQ\x1b\x1b[B\x03\x7f\xc3\xa9\x1b[201~\x1b[B";
  // Split inside the end marker: it is still found.
  Account(out, DecodeKeys(decoder, input.substr(0, input.size() - 7)));
  Account(out, DecodeKeys(decoder, input.substr(input.size() - 7)));
  Account(out, FlushKeyDecoder(decoder));
  const std::vector<std::string> keys = {
      "a",         "P", "1",    Keys::Enter, "P",       "2",
      Keys::Enter, "P", "3",    Keys::Enter, Keys::Tab, "Q",
      "[",         "B", "\x82", Keys::Down};
  EXPECT_EQ(out.Keys, keys);
  std::vector<bool> pasted(keys.size(), true);
  pasted.front() = pasted.back() = false;
  EXPECT_EQ(out.Pasted, pasted);
  EXPECT_EQ(out.Bytes, input);
  EXPECT_FALSE(decoder.InPaste);
}

}  // namespace
