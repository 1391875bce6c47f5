#include "foundation/text/xml_parser.h"

#include <gtest/gtest.h>

namespace fernwake::foundation {
namespace {

// The tree as a compact text: elements as name{attr=value,...}(children), texts in quotes.
std::string Dump(const std::shared_ptr<IXMLNode>& node) {
  if (!node) return "<none>";
  if (node->type() == XMLNodeType::Text) return "'" + node->value() + "'";
  std::string out = node->value();
  if (!node->Attributes().empty()) {
    out += "{";
    for (size_t i = 0; i < node->Attributes().size(); ++i) {
      const XMLAttribute& a = node->Attributes()[i];
      out += (i ? "," : "") + a.name + "=" + a.value;
    }
    out += "}";
  }
  if (!node->Children().empty()) {
    out += "(";
    for (size_t i = 0; i < node->Children().size(); ++i) out += (i ? " " : "") + Dump(node->Children()[i]);
    out += ")";
  }
  return out;
}

TEST(XMLParserTest, BuildsTrees) {
  struct Case {
    const char* text;
    const char* tree;
  };
  const Case cases[] = {
      {"<a><b>x</b><c/></a>", "a(b('x') c)"},
      {"<?xml version=\"1.0\"?><a>t</a>", "a('t')"},
      {"<a k=\"v\" n=\"2\">t</a>", "a{k=v,n=2}('t')"},
      {"<a k=\"v w\" e = \"1\"/>", "a{k=v w,e=1}"},
      // Only the space starts attributes: a line feed makes the run part of the name.
      {"<a\nk=\"v\">t</a>", "a\nk=\"v\"('t')"},
      // Single-quoted attribute values are lost.
      {"<a k='v'>t</a>", "a('t')"},
      // Entities in text and attribute values; unknown ones give U+0000.
      {"<a k=\"&lt;&amp;&gt;\">&quot;x&apos; &lt;y&gt;</a>", "a{k=<&>}('\"x' <y>')"},
      {"<a>x&bogus;y</a>", "a('x\0y')"},
      // An "&" left open before the next "<" loses the text since the last tag.
      {"<a>keep<b/>lost &amp</a>", "a('keep' b)"},
      // A comment ends at its first ">", the rest becomes text.
      {"<a><!-- x > y -->z</a>", "a(' y --z')"},
      {"<a>1 > 0</a>", "a('1  0')"},
      // White space between elements makes no node; text keeps its own.
      {"<a>\n  <b> x \n</b>\n</a>", "a(b(' x \n'))"},
      // A text split by a comment is one node.
      {"<a>one<!-- c -->two</a>", "a('onetwo')"},
      // After the root is closed, a further start tag becomes another child of the root.
      {"<a><b/></a><c/>", "a(b c)"},
      {"<a></a></a></x><b/>", "a(b)"},
      // End tags close whatever is open; unclosed elements stay open.
      {"<a><b><c></x>t", "a(b(c))"},
      {"<a><b></zzz><c/>", "a(b c)"},
      {"text before<a/>", "a"},
      {"<a  >t</a >", "a('t')"},
      {"no tags", "<none>"},
  };
  for (const Case& c : cases) {
    XMLParser parser;
    std::string text = c.text;
    std::shared_ptr<XMLElement> root = parser.Parse(text);
    std::string expected(c.tree, std::char_traits<char>::length(c.tree));
    if (std::string_view(c.text).find("bogus") != std::string_view::npos) expected = std::string("a('x\0y')", 8);
    EXPECT_EQ(Dump(root), expected) << c.text;
  }
}

TEST(XMLParserTest, ParentsAndNodeTypes) {
  XMLParser parser("<r><e k=\"v\">t</e></r>");
  std::shared_ptr<XMLElement> root = parser.Parse();
  ASSERT_TRUE(root);
  EXPECT_EQ(root, parser.XMLRootElement());
  EXPECT_EQ(root->Parent(), nullptr);
  auto e = root->Children().at(0);
  EXPECT_EQ(e->type(), XMLNodeType::Element);
  EXPECT_EQ(e->Parent(), root);
  auto t = e->Children().at(0);
  EXPECT_EQ(t->type(), XMLNodeType::Text);
  EXPECT_EQ(t->Parent(), e);
  // A text node has no children: writes are ignored.
  t->Children().push_back(root);
  EXPECT_TRUE(t->Children().empty());
  EXPECT_EQ(e->Attributes().at(0).ToString(), "v");
}

TEST(XMLParserTest, KeepsThePreviousRootUntilANewStartTag) {
  XMLParser parser;
  auto first = parser.Parse(std::string("<a/>"));
  EXPECT_EQ(parser.Parse(std::string("only text")), first);
  auto second = parser.Parse(std::string("<b/>"));
  EXPECT_NE(second, first);
  EXPECT_EQ(second->value(), "b");
}

TEST(XMLParserTest, FailuresTheCallerHandles) {
  XMLParser parser;
  EXPECT_THROW(parser.Parse(std::nullopt), XmlParseError);
  EXPECT_THROW(parser.Parse(std::string("<a>x<")), XmlParseError);
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  EXPECT_THROW(parser.Parse(deep), XmlParseError);
  std::string ok;
  for (int i = 0; i <= kMaxXmlDepth; ++i) ok += "<a>";
  EXPECT_NO_THROW(parser.Parse(ok));
}

TEST(XMLParserTest, EntityReferences) {
  const std::pair<const char*, char> names[] = {{"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''},
                                                {"amp", '&'}, {"nbsp", '\0'}, {"", '\0'}};
  for (auto [name, c] : names) EXPECT_EQ(XMLParser::ParseEntityReference(name), c) << name;
  EXPECT_EQ(XMLParser::GetEntityReference('"'), "&quot;");
  EXPECT_EQ(XMLParser::GetEntityReference('&'), "&amp;");
  EXPECT_EQ(XMLParser::GetEntityReference('\''), "&apos;");
  EXPECT_EQ(XMLParser::GetEntityReference('>'), "&gt;");
  EXPECT_EQ(XMLParser::GetEntityReference('<'), "&lt;");
  EXPECT_EQ(XMLParser::GetEntityReference('x'), "x");
}

TEST(XMLParserTest, HandlersCanBeOverridden) {
  struct Recorder : XMLParser {
    std::vector<std::string> calls;
    void DeclarationHandler(const std::string& c) override { calls.push_back("decl:" + c); }
    void EntityHandler(const std::string& c) override { calls.push_back("ent:" + c); }
    void StartElementHandler(const std::string& t) override {
      calls.push_back("start:" + t);
      XMLParser::StartElementHandler(t);
    }
    void EndElementHandler(const std::string& t) override { calls.push_back("end:" + t); }
    void AttributeHandler(const std::string& n, const std::string& v) override { calls.push_back("attr:" + n + "=" + v); }
    void TextHandler(const std::string& t) override { calls.push_back("text:" + t); }
  } r;
  r.Parse(std::string("<?xml v?><!-- c --><a k=\"v\">t</a><b/>"));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"decl:xmlv?", "text:", "ent:--c--", "text:", "attr:k=v", "start:a",
                                               "text:t", "end:a", "text:", "start:b", "end:b"}));
}

}  // namespace
}  // namespace fernwake::foundation
