# Writes the seeds too large to keep in the source tree into the corpus folder OUT: a scenario
# whose field nests 60 000 elements deep, and one whose fields hold about 1.5 MB of text.
set(deep "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<XML_DIZ_INFO><MASTER_PAD_VERSION_INFO><Prefix>")
string(REPEAT "<a>" 60000 open)
string(REPEAT "</a>" 60000 close)
string(APPEND deep "${open}[file_name]${close}</Prefix></MASTER_PAD_VERSION_INFO></XML_DIZ_INFO>\r\n")
file(WRITE ${OUT}/generated-deep.xml "${deep}")

string(REPEAT "Avg/Max 700/1400 kbps (VCD Compliant) &amp; " 6000 text)
set(huge "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<XML_DIZ_INFO>\r\n\t<MASTER_PAD_VERSION_INFO>\r\n")
foreach(field Prefix VideoRate VideoCodec AudioRate ConvertTo AudioProfile)
  string(APPEND huge "\t\t<${field}>${text}</${field}>\r\n")
endforeach()
string(APPEND huge "\t</MASTER_PAD_VERSION_INFO>\r\n</XML_DIZ_INFO>\r\n")
file(WRITE ${OUT}/generated-huge.xml "${huge}")
