'use strict';
// validate.js FILE: checks a CycloneDX JSON bill of materials against the schema of its
// specVersion, with the CycloneDX library's strict validator (JSON schema, ajv). Exit 0 when
// valid; otherwise the errors on standard error and exit 1.
const fs = require('fs');
const CDX = require('@cyclonedx/cyclonedx-library');

async function main(file) {
  const text = fs.readFileSync(file, 'utf8');
  const version = JSON.parse(text).specVersion;
  if (!Object.values(CDX.Spec.Version).includes(version)) {
    throw new Error(`${file}: unknown CycloneDX specVersion ${JSON.stringify(version)}`);
  }
  const errors = await new CDX.Validation.JsonStrictValidator(version).validate(text);
  if (errors !== null) {
    console.error(`${file} is not valid CycloneDX ${version}:\n${JSON.stringify(errors, null, 2)}`);
    process.exit(1);
  }
  console.log(`${file}: valid CycloneDX ${version}`);
}

main(process.argv[2]).catch((error) => {
  console.error(`validate.js: ${error.message}`);
  process.exit(1);
});
