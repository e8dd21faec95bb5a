// quorvex-convert: the converter for people who convert from scripts.
//
//   quorvex-convert --info FILE
//   quorvex-convert --scenario NAME [--dest DIR] FILE...

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

#include "app/convert-cli/ConvertInfo.h"

namespace {

void Usage(QTextStream& err) {
    err << "usage: quorvex-convert --info FILE\n"
           "       quorvex-convert --scenario NAME [--dest DIR] FILE...\n";
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--info")) {
        return quorvex::PrintMediaInfo(args[1], out, err);
    }
    if (!args.isEmpty() && args[0] == QLatin1String("--scenario")) {
        err << "quorvex-convert: conversion by scenario is not available in this build\n";
        return 2;
    }
    Usage(err);
    return 2;
}
