#pragma once
// A small, forgiving reader for a subset of XML (no namespaces, DTD, CDATA or numeric character
// references). One left-to-right pass of a character state machine calls a handler per token;
// the default handlers build a tree of element and text nodes. Malformed markup is read as well
// as it can be; only an absent text, a "<" as the last character, or nesting deeper than
// kMaxXmlDepth fail, with XmlParseError.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fernwake::foundation {

enum class XMLNodeType { Text = 0, Element = 1 };

class IXMLNode;
using XMLNodeList = std::vector<std::shared_ptr<IXMLNode>>;

struct XMLAttribute {
  XMLAttribute() = default;
  explicit XMLAttribute(std::string name_) : name(std::move(name_)) {}
  XMLAttribute(std::string name_, std::string value_) : name(std::move(name_)), value(std::move(value_)) {}
  std::string name;
  std::string value;
  // The text form of an attribute is its value.
  const std::string& ToString() const { return value; }
  bool operator==(const XMLAttribute&) const = default;
};

class IXMLNode {
 public:
  virtual ~IXMLNode() = default;
  virtual const std::string& value() const = 0;
  virtual void set_value(std::string value) = 0;
  virtual XMLNodeType type() const = 0;
  virtual std::shared_ptr<IXMLNode> Parent() const = 0;
  virtual XMLNodeList& Children() = 0;
  virtual void SetChildren(XMLNodeList children) = 0;
  virtual std::vector<XMLAttribute>& Attributes() = 0;
  virtual void SetAttributes(std::vector<XMLAttribute> attributes) = 0;
};

class XMLElement : public IXMLNode, public std::enable_shared_from_this<XMLElement> {
 public:
  // Every element made with a parent is appended to the parent's children.
  static std::shared_ptr<XMLElement> Create(std::string name, const std::shared_ptr<IXMLNode>& parent,
                                            XMLNodeList children, std::vector<XMLAttribute> attributes);
  static std::shared_ptr<XMLElement> Create(std::string name, const std::shared_ptr<IXMLNode>& parent,
                                            XMLNodeList children);
  static std::shared_ptr<XMLElement> Create(std::string name, const std::shared_ptr<IXMLNode>& parent = nullptr);
  ~XMLElement() override;

  const std::string& value() const override { return valueString; }
  void set_value(std::string value) override { valueString = std::move(value); }
  XMLNodeType type() const override { return XMLNodeType::Element; }
  std::shared_ptr<IXMLNode> Parent() const override { return parentNode.lock(); }
  XMLNodeList& Children() override { return childList; }
  void SetChildren(XMLNodeList children) override { childList = std::move(children); }
  std::vector<XMLAttribute>& Attributes() override { return attributeList; }
  void SetAttributes(std::vector<XMLAttribute> attributes) override { attributeList = std::move(attributes); }

  std::string valueString;
  std::weak_ptr<IXMLNode> parentNode;
  XMLNodeList childList;
  std::vector<XMLAttribute> attributeList;

 private:
  XMLElement() = default;
};

class XMLText : public IXMLNode {
 public:
  static std::shared_ptr<XMLText> Create(std::string text, const std::shared_ptr<IXMLNode>& parent);

  const std::string& value() const override { return valueString; }
  void set_value(std::string value) override { valueString = std::move(value); }
  XMLNodeType type() const override { return XMLNodeType::Text; }
  std::shared_ptr<IXMLNode> Parent() const override { return parentNode.lock(); }
  // A text node has no children or attributes: each read gives a new empty list, writes do nothing.
  XMLNodeList& Children() override {
    scratchChildren_.clear();
    return scratchChildren_;
  }
  void SetChildren(XMLNodeList) override {}
  std::vector<XMLAttribute>& Attributes() override {
    scratchAttributes_.clear();
    return scratchAttributes_;
  }
  void SetAttributes(std::vector<XMLAttribute>) override {}
  const std::string& ToString() const { return valueString; }

  std::string valueString;
  std::weak_ptr<IXMLNode> parentNode;

 private:
  XMLText() = default;
  XMLNodeList scratchChildren_;
  std::vector<XMLAttribute> scratchAttributes_;
};

enum class XMLTokenType { None = 0, Declaration, EntityElement, StartElement, EndElement, Attribute, Text, Entity };
enum class XMLParserAttrbuteMode { Name = 0, Assignment, Value };

class XmlParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kMaxXmlDepth = 256;

class XMLParser {
 public:
  XMLParser() : xmlString(std::string()) {}
  explicit XMLParser(std::optional<std::string> text) : xmlString(std::move(text)) {}
  virtual ~XMLParser() = default;

  const std::optional<std::string>& XMLString() const { return xmlString; }
  void SetXMLString(std::optional<std::string> text);
  const std::shared_ptr<XMLElement>& XMLRootElement() const { return rootElement; }

  std::shared_ptr<XMLElement> Parse();
  std::shared_ptr<XMLElement> Parse(std::optional<std::string> text);

  virtual void DeclarationHandler(const std::string& content);
  virtual void EntityHandler(const std::string& content);
  virtual void StartElementHandler(const std::string& tagName);
  virtual void EndElementHandler(const std::string& tagName);
  virtual void AttributeHandler(const std::string& name, const std::string& value);
  virtual void TextHandler(const std::string& text);

  // An entity name to its character; any unknown name gives U+0000.
  static char ParseEntityReference(std::string_view entity);
  // A character to its text for writing: the five escaped characters as entities, others as is.
  static std::string GetEntityReference(char c);

 protected:
  std::shared_ptr<XMLElement> rootElement;
  std::shared_ptr<XMLElement> currentElement;
  bool rootflag = false;
  std::vector<XMLAttribute> attributeList;
  std::optional<std::string> xmlString;

 private:
  int depth_ = 0;  // nesting of currentElement below the root
};

}  // namespace fernwake::foundation
