<?php
require __DIR__ . '/curator.php';
reply(['Changed' => 'Yes']);
