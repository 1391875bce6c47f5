/*
 * Builds a tree of elements and texts from an XML string in one pass over its characters. Parse
 * keeps a state for the kind of markup it is in and collects characters in a buffer; when a tag,
 * an attribute or a run of text ends, it passes the buffer to the matching handler. The handlers
 * share rootElement, currentElement, depth_ and the attributes waiting for their element, so they
 * depend on being called in document order. The text must be set before Parse runs without an
 * argument, or it throws. Reading is lenient: end tags close by position, and declarations,
 * comments and document types leave no nodes.
 */
#include "foundation/text/xml_parser.h"

#include "foundation/text/json_value.h"

namespace fernwake::foundation {

// ---------------------------------------------------------------------------------------------
// Nodes

std::shared_ptr<XMLElement> XMLElement::Create(std::string name, const std::shared_ptr<IXMLNode>& parent,
                                               XMLNodeList children, std::vector<XMLAttribute> attributes) {
  std::shared_ptr<XMLElement> e(new XMLElement());
  e->valueString = std::move(name);
  e->parentNode = parent;
  e->childList = std::move(children);
  e->attributeList = std::move(attributes);
  // Links the new element as the parent's last child. Without a parent it stands alone as a root;
  // the given children are stored as they are.
  if (parent) parent->Children().push_back(e);
  return e;
}

std::shared_ptr<XMLElement> XMLElement::Create(std::string name, const std::shared_ptr<IXMLNode>& parent,
                                               XMLNodeList children) {
  return Create(std::move(name), parent, std::move(children), {});
}

std::shared_ptr<XMLElement> XMLElement::Create(std::string name, const std::shared_ptr<IXMLNode>& parent) {
  return Create(std::move(name), parent, {}, {});
}

// Releases the subtree without recursion, so a tree built by hand to any depth cannot exhaust
// the stack when it goes away.
XMLElement::~XMLElement() {
  // Takes the children out first, so that the member list has nothing left to destroy recursively
  // once this body ends.
  XMLNodeList pending = std::move(childList);
  while (!pending.empty()) {
    std::shared_ptr<IXMLNode> node = std::move(pending.back());
    pending.pop_back();
    // A count of one means that only this list still owns the node, so its children may be taken.
    // A node held elsewhere keeps its subtree.
    if (node && node.use_count() == 1 && node->type() == XMLNodeType::Element) {
      XMLNodeList& grandChildren = node->Children();
      // Moving the grandchildren up before node is released leaves it childless, so its own
      // destructor finds nothing to descend into.
      for (auto& child : grandChildren) pending.push_back(std::move(child));
      grandChildren.clear();
    }
  }
}

std::shared_ptr<XMLText> XMLText::Create(std::string text, const std::shared_ptr<IXMLNode>& parent) {
  std::shared_ptr<XMLText> t(new XMLText());
  t->valueString = std::move(text);
  t->parentNode = parent;
  if (parent) parent->Children().push_back(t);
  return t;
}

// ---------------------------------------------------------------------------------------------
// Parser

void XMLParser::SetXMLString(std::optional<std::string> text) {
  xmlString = std::move(text);
  rootflag = false;
}

std::shared_ptr<XMLElement> XMLParser::Parse(std::optional<std::string> text) {
  SetXMLString(std::move(text));
  return Parse();
}

std::shared_ptr<XMLElement> XMLParser::Parse() {
  if (!xmlString) throw XmlParseError("XML parse failed: no text given");
  const std::string& text = *xmlString;
  // Clears what an earlier run may have left, including one that ended in an exception with
  // attributes still waiting. While rootflag is false the handlers ignore the old currentElement.
  rootflag = false;
  attributeList.clear();
  depth_ = 0;
  std::string buffer, tagName, attributeName, savedText;
  XMLTokenType state = XMLTokenType::None;
  XMLTokenType previousState = XMLTokenType::None;
  XMLParserAttrbuteMode mode = XMLParserAttrbuteMode::Name;

  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    switch (c) {
      case ' ':
        // Spaces are content in text and in attribute values. After a tag name the first space
        // ends the name; in other states it is dropped.
        if (state == XMLTokenType::Text || (state == XMLTokenType::Attribute && mode == XMLParserAttrbuteMode::Value)) {
          buffer.push_back(c);
        } else if (state == XMLTokenType::StartElement) {
          // The name is only remembered here, because the element is created at ">" once its
          // attributes have been read.
          tagName = buffer;
          buffer.clear();
          mode = XMLParserAttrbuteMode::Name;
          previousState = XMLTokenType::StartElement;
          state = XMLTokenType::Attribute;
        }
        break;
      case '"':
        if (state == XMLTokenType::Attribute) {
          // The first quote after "=" opens the value and the next one closes it. Returning to
          // Name mode lets another attribute follow.
          if (mode == XMLParserAttrbuteMode::Assignment) {
            mode = XMLParserAttrbuteMode::Value;
          } else if (mode == XMLParserAttrbuteMode::Value) {
            AttributeHandler(attributeName, buffer);
            buffer.clear();
            mode = XMLParserAttrbuteMode::Name;
          }
        } else {
          buffer.push_back(c);
        }
        break;
      case '=':
        // Only the "=" after an attribute name separates; inside a value or in text it is an
        // ordinary character.
        if (state == XMLTokenType::Attribute && mode == XMLParserAttrbuteMode::Name) {
          attributeName = std::string(JsonTrimWhiteSpace(buffer));
          buffer.clear();
          mode = XMLParserAttrbuteMode::Assignment;
        } else if (!(state == XMLTokenType::Attribute && mode == XMLParserAttrbuteMode::Assignment)) {
          buffer.push_back(c);
        }
        break;
      case '&':
        // Sets the text read so far aside, so the buffer holds just the entity name. For "a&lt;b"
        // savedText is "a" and the buffer "lt"; at ";" they become "a<" and the earlier state
        // resumes. The attribute mode is untouched, so this works within a value too.
        savedText = buffer;
        buffer.clear();
        previousState = state;
        state = XMLTokenType::Entity;
        break;
      case ';':
        if (state == XMLTokenType::Entity) {
          buffer = savedText + ParseEntityReference(buffer);
          state = previousState;
        } else {
          buffer.push_back(c);
        }
        break;
      case '<': {
        // Text must be handed over before the buffer is cleared, while currentElement is still the
        // element that contains it.
        if (state == XMLTokenType::Text) TextHandler(buffer);
        else if (state == XMLTokenType::Entity) EntityHandler(buffer);
        if (i + 1 >= text.size()) throw XmlParseError("XML parse failed: the text ends with '<'");
        char next = text[i + 1];
        XMLTokenType old = state;
        if (next == '!') {
          state = XMLTokenType::EntityElement;
          // Steps over the marker character, so it does not end up in the buffer; the two branches
          // below do the same.
          ++i;
        } else if (next == '/') {
          state = XMLTokenType::EndElement;
          ++i;
        } else if (next == '?') {
          state = XMLTokenType::Declaration;
          // A plain "<" met while still inside a declaration or a "<!" construct keeps that state
          // instead of opening an element.
          ++i;
        } else if (old == XMLTokenType::Declaration) {
          state = XMLTokenType::Declaration;
        } else if (old == XMLTokenType::EntityElement) {
          state = XMLTokenType::EntityElement;
        } else {
          state = XMLTokenType::StartElement;
        }
        previousState = old;
        buffer.clear();
        break;
      }
      case '>': {
        bool selfClosing = i > 0 && text[i - 1] == '/';
        switch (state) {
          case XMLTokenType::Declaration: DeclarationHandler(buffer); break;
          case XMLTokenType::EntityElement: EntityHandler(buffer); break;
          case XMLTokenType::StartElement:
            // "<a/>" arrives here with the buffer "a/", so the slash is cut from the name. "<a />"
            // has already moved to the Attribute state at the space and is closed in that case
            // instead.
            if (selfClosing && !buffer.empty() && buffer.back() == '/') {
              std::string name = buffer.substr(0, buffer.size() - 1);
              StartElementHandler(name);
              EndElementHandler(name);
            } else {
              StartElementHandler(buffer);
            }
            break;
          case XMLTokenType::EndElement: EndElementHandler(buffer); break;
          case XMLTokenType::Attribute:
            StartElementHandler(tagName);
            if (selfClosing) EndElementHandler(tagName);
            break;
          default:
            // Outside a tag a ">" is dropped and the text read so far stays.
            continue;
        }
        previousState = state;
        buffer.clear();
        // After a tag the following characters count as text; TextHandler discards the run if it
        // is only white space.
        state = XMLTokenType::Text;
        break;
      }
      default: buffer.push_back(c); break;
    }
  }
  return rootElement;
}

void XMLParser::DeclarationHandler(const std::string&) {}
void XMLParser::EntityHandler(const std::string&) {}

void XMLParser::StartElementHandler(const std::string& tagName) {
  std::string name(JsonTrimWhiteSpace(tagName));
  std::shared_ptr<XMLElement> element;
  // The first element becomes the root. Later ones go under currentElement, which never climbs
  // above the root, so in "<a/><b/>" b becomes a child of a.
  if (!rootflag) {
    element = XMLElement::Create(std::move(name));
    rootElement = element;
    rootflag = true;
    depth_ = 0;
  } else {
    // Checked before the element is created, so none is attached beyond the limit. depth_ is 0 at
    // the root, which allows kMaxXmlDepth levels below it.
    if (depth_ >= kMaxXmlDepth)
      throw XmlParseError("XML parse failed: elements nest deeper than " + std::to_string(kMaxXmlDepth) + " levels");
    element = XMLElement::Create(std::move(name), currentElement);
    ++depth_;
  }
  element->attributeList = std::move(attributeList);
  // A moved-from vector has no guaranteed content, so it is reset before the next element's
  // attributes are collected.
  attributeList = {};
  currentElement = element;
}

void XMLParser::EndElementHandler(const std::string&) {
  // The tag name is not compared: an end tag closes the innermost open element. At the root
  // nothing happens, so surplus end tags do no harm to the position.
  if (!rootflag || !currentElement || currentElement == rootElement) return;
  std::shared_ptr<IXMLNode> parent = currentElement->Parent();
  currentElement = std::dynamic_pointer_cast<XMLElement>(parent);
  if (!currentElement) currentElement = rootElement;
  if (depth_ > 0) --depth_;
}

void XMLParser::AttributeHandler(const std::string& name, const std::string& value) {
  // The name is trimmed because line breaks and tabs reach the buffer; the value is kept exactly.
  // Repeated names are stored as separate entries in document order.
  attributeList.emplace_back(std::string(JsonTrimWhiteSpace(name)), value);
}

void XMLParser::TextHandler(const std::string& text) {
  if (!rootflag || !currentElement) return;
  // White space alone, such as indentation between tags, makes no node; other text keeps its outer
  // white space.
  if (JsonTrimWhiteSpace(text).empty()) return;
  XMLNodeList& children = currentElement->childList;
  // Joins text split by something that leaves no node: "x<!--c-->y" ends as the single text "xy".
  if (!children.empty() && children.back()->type() == XMLNodeType::Text) {
    if (auto* node = dynamic_cast<XMLText*>(children.back().get()))
      node->valueString += text;  // in place: many comments in one text stay linear
    else
      children.back()->set_value(children.back()->value() + text);
  } else {
    XMLText::Create(text, currentElement);
  }
}

// Knows the five names XML predefines, matched with exact case and without "&" and ";".
char XMLParser::ParseEntityReference(std::string_view entity) {
  if (entity == "lt") return '<';
  if (entity == "gt") return '>';
  if (entity == "quot") return '"';
  if (entity == "apos") return '\'';
  if (entity == "amp") return '&';
  return '\0';
}

// The reverse direction, for writing: the five reserved characters become references and any other
// byte is returned unchanged, so multi-byte text passes through.
std::string XMLParser::GetEntityReference(char c) {
  switch (c) {
    case '"': return "&quot;";
    case '&': return "&amp;";
    case '\'': return "&apos;";
    case '>': return "&gt;";
    case '<': return "&lt;";
    default: return std::string(1, c);
  }
}

}  // namespace fernwake::foundation
