# Writes the seeds too large to keep in the source tree into the corpus folder OUT: a record
# whose field tags nest 60 000 deep, and a list of 3 000 items (about 1 MB) made of the
# two-item list INPUTS.
string(REPEAT "<Source>" 60000 open)
string(REPEAT "</Source>" 60000 close)
file(WRITE ${OUT}/generated-deep.flst "<ITEM><Inc>1</Inc>${open}/tmp/a.avi${close}</ITEM>\r\n")

file(READ ${INPUTS} item)
string(REPEAT "${item}" 1500 huge)
file(WRITE ${OUT}/generated-huge.flst "${huge}")
